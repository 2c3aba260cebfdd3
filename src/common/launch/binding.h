// Who impersonates and launches: the family's host library when the process has loaded it, otherwise this library.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "common/launch/launch.h"
#include "common/system/os_info.h"

namespace qov {

struct KJExecBinding {
    DWORD(WINAPI* impersonate)(UserContext) = nullptr;

    // Null without the host library.
    DWORD(WINAPI* hostLaunch)
    (PROCESS_INFORMATION* out, UserContext, const char* application, const char* commandLine, const char* directory,
     const char* verb, int showCommand, HWND owner, uint32_t flags) = nullptr;

    // For the library's own launcher.
    bool wide = false;
    BOOL(WINAPI* shellExecuteW)(SHELLEXECUTEINFOW*) = nullptr;
    BOOL(WINAPI* shellExecuteA)(SHELLEXECUTEINFOA*) = nullptr;
    bool hasZoneChecks = false;
};

// From the libraries that are loaded now; it loads none.
KJExecBinding KJExecBind(const KJOsInfo& os);

// Bound on first use, for the life of the process.
const KJExecBinding& ProcessExecBinding();

// The impersonation of a process without the host library.
DWORD WINAPI KJImpersonateNone(UserContext context);

// KJLaunchProcess through a given binding.
[[nodiscard]] DWORD LaunchThrough(const KJExecBinding& binding, const KJLaunchRequest& request, KJLaunchResult* result);

}  // namespace qov
