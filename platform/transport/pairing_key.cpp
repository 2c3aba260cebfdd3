#include "pairing_key.h"

#include <winsock2.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sddl.h>

#include "profile.h"

namespace rurov {
namespace {

constexpr size_t kKeyDigits = 2 * std::tuple_size_v<PairingKey>;

using LocalBlock = std::unique_ptr<void, decltype([](void* block) { LocalFree(block); })>;

Handle Opened(HANDLE file) {
    return Handle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

std::string KeyPath() {
    char path[MAX_PATH];
    if (PxrProfileString(kTransportSection, "KeyFile", "", path, sizeof path) != 0)
        return PxrCompletePath(path, sizeof path) ? path : "";
    const DWORD length = GetEnvironmentVariableA("APPDATA", path, sizeof path);
    return length == 0 || length >= sizeof path ? "" : path + std::string("\\Qov\\rurov.key");
}

// A security descriptor that admits this user and nobody else.
LocalBlock OnlyThisUser() {
    HANDLE opened = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened);
    const Handle token(opened);

    struct {
        TOKEN_USER token;
        BYTE sid[SECURITY_MAX_SID_SIZE];
    } user;
    DWORD size = 0;
    char* sid = nullptr;
    if (!GetTokenInformation(opened, TokenUser, &user, sizeof user, &size) ||
        !ConvertSidToStringSidA(user.token.User.Sid, &sid)) {
        return nullptr;
    }
    const LocalBlock sidOwner(sid);

    void* descriptor = nullptr;
    const std::string text = std::string("D:P(A;;FA;;;") + sid + ")";
    ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr);
    return LocalBlock(descriptor);
}

// The file appears whole or not at all, and of two processes that make one at once, the first wins.
void CreateKeyFile(const std::string& path) {
    PairingKey key;
    char digits[kKeyDigits + 1];
    const LocalBlock descriptor = OnlyThisUser();
    if (!descriptor || RAND_priv_bytes(key.data(), key.size()) != 1 ||
        !OPENSSL_buf2hexstr_ex(digits, sizeof digits, nullptr, key.data(), key.size(), '\0')) {
        return;
    }

    CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);
    const std::string draft = path + '.' + std::to_string(GetCurrentThreadId());
    SECURITY_ATTRIBUTES security{.nLength = sizeof security, .lpSecurityDescriptor = descriptor.get()};
    Handle file = Opened(CreateFileA(draft.c_str(), GENERIC_WRITE, 0, &security, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    const bool whole = file && WriteFile(file.get(), digits, kKeyDigits, &written, nullptr) && written == kKeyDigits;
    file.reset();
    if (!whole || !MoveFileA(draft.c_str(), path.c_str()))
        DeleteFileA(draft.c_str());
}

std::optional<PairingKey> ReadKeyFile(const std::string& path) {
    const Handle file = Opened(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    char digits[2 * kKeyDigits] = {};
    DWORD count = 0;
    if (!file || !ReadFile(file.get(), digits, sizeof digits - 1, &count, nullptr))
        return std::nullopt;
    PxrTrim(digits);

    PairingKey key;
    size_t length = 0;
    if (!OPENSSL_hexstr2buf_ex(key.data(), key.size(), &length, digits, '\0') || length != key.size())
        return std::nullopt;
    return key;
}

}  // namespace

std::optional<PairingKey> LoadPairingKey() {
    const std::string path = KeyPath();
    if (path.empty())
        return std::nullopt;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateKeyFile(path);
    return ReadKeyFile(path);
}

}  // namespace rurov
