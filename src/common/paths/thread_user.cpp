#include "common/paths/thread_user.h"

#include <atomic>

#include "common/paths/registry.h"
#include "common/security/sids.h"

namespace qov {
namespace {

constexpr DWORD kFullAccess = TOKEN_QUERY | TOKEN_IMPERSONATE;

constinit std::atomic<DWORD> processViewOwner = 0;  // a thread id

UniqueHandle ThreadToken(DWORD access) {
    HANDLE token = nullptr;
    const HANDLE thread = GetCurrentThread();
    const bool opened = OpenThreadToken(thread, access, TRUE, &token) || OpenThreadToken(thread, access, FALSE, &token);
    return UniqueHandle(opened ? token : nullptr);
}

UniqueHandle ProcessToken() {
    HANDLE token = nullptr;
    const HANDLE process = GetCurrentProcess();
    const bool opened =
        OpenProcessToken(process, kFullAccess, &token) || OpenProcessToken(process, TOKEN_QUERY, &token);
    return UniqueHandle(opened ? token : nullptr);
}

UniqueKey OpenHive(HANDLE token, const KJOsInfo& os) {
    struct {
        TOKEN_USER header;
        BYTE sid[SECURITY_MAX_SID_SIZE];
    } user;
    DWORD size = 0;
    wchar_t name[MAX_PATH];
    if (GetTokenInformation(token, TokenUser, &user, sizeof user, &size) && KJSidToText(name, user.header.User.Sid)) {
        if (UniqueKey hive = KJRegOpenKey(HKEY_USERS, name, KEY_ENUMERATE_SUB_KEYS, os))
            return hive;
    }
    return KJRegOpenKey(HKEY_USERS, L".Default", KEY_ENUMERATE_SUB_KEYS, os);
}

// The system ties this key to whoever used it first; closing it makes the next use look again. It does so for every
// thread, whatever another may be doing with the key.
void ReleaseCurrentUserKey() {
    RegCloseKey(HKEY_CURRENT_USER);
}

// The key of the user that the thread acts for, which no other thread shares.
UniqueKey OpenThreadsUserKey() {
    HKEY key = nullptr;
    return UniqueKey(RegOpenCurrentUser(KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr);
}

}  // namespace

void ThreadUser::OwnProcessView() {
    processViewOwner = GetCurrentThreadId();
}

ThreadUser::ThreadUser(const KJOsInfo& os) : releasesCurrentUser_(os.nt && processViewOwner == GetCurrentThreadId()) {
    if (!os.nt)
        return;
    token_ = ThreadToken(kFullAccess);
    if (!token_)
        token_ = ThreadToken(TOKEN_QUERY);
    if (!token_ && ImpersonateSelf(SecurityImpersonation)) {
        impersonatesSelf_ = true;
        token_ = ThreadToken(kFullAccess);
    }
    hive_ = OpenHive(token_ ? token_.get() : ProcessToken().get(), os);
    if (releasesCurrentUser_)
        ReleaseCurrentUserKey();
    else if (!hive_)
        hive_ = OpenThreadsUserKey();
}

ThreadUser::~ThreadUser() {
    if (impersonatesSelf_)
        RevertToSelf();
    if (releasesCurrentUser_)
        ReleaseCurrentUserKey();
}

}  // namespace qov
