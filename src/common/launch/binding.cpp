#include "common/launch/binding.h"

#include "common/basics/owned.h"

namespace qov {
namespace {

constexpr UserContext kLastOwnContext = 2;

BOOL WINAPI KJShellExecuteMissing(SHELLEXECUTEINFOW*) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

}  // namespace

DWORD WINAPI KJImpersonateNone(UserContext context) {
    return context <= kLastOwnContext ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

KJExecBinding KJExecBind(const KJOsInfo& os) {
    const HMODULE hostLibrary = GetModuleHandleA("WMHOSTSV.DLL");
    KJExecBinding host;
    if (BindProcedure(host.impersonate, hostLibrary, "OW") && BindProcedure(host.hostLaunch, hostLibrary, "OX0033"))
        return host;

    KJExecBinding own{.impersonate = KJImpersonateNone,
                      .wide = os.nt,
                      .shellExecuteA = ShellExecuteExA,
                      .hasZoneChecks = os.version >= kWindows51};
    if (!BindProcedure(own.shellExecuteW, GetModuleHandleA("SHELL32.DLL"), "ShellExecuteExW"))
        own.shellExecuteW = KJShellExecuteMissing;
    return own;
}

const KJExecBinding& ProcessExecBinding() {
    static const KJExecBinding binding = KJExecBind(KJOsProbe());
    return binding;
}

}  // namespace qov
