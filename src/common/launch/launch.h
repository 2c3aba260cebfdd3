// Launching programs and documents on a remote user's behalf.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/basics/owned.h"
#include "common/launch/impersonation.h"

namespace qov {

// Or-ed together; the host library receives them as they are.
enum KJLaunchFlags : uint32_t {
    KJ_LAUNCH_SHELL = 0x1,          // through the shell
    KJ_LAUNCH_RESOLVE = 0x2,        // the command line may be a bare name; excludes the shell and an application
    KJ_LAUNCH_NO_QUOTE = 0x10,      // the quoted application is not put in front of the command line
    KJ_LAUNCH_KEEP_PROCESS = 0x20,  // return the process handle
    KJ_LAUNCH_STD_HANDLES = 0x40,   // the verb is a text of three standard handles instead
    KJ_LAUNCH_NEW_CONSOLE = 0x100,
};

// Texts are ANSI, or UTF-8 behind a byte-order mark; an empty one is absent.
struct KJLaunchRequest {
    UserContext userContext = kOwnIdentity;
    std::string application{};
    std::string commandLine{};
    std::string directory{};
    std::string verb{};
    int showCommand = SW_SHOWDEFAULT;
    HWND owner = nullptr;
    uint32_t flags = 0;
};

struct KJLaunchResult {
    UniqueHandle process;  // with KJ_LAUNCH_KEEP_PROCESS; the shell does not always have one
    DWORD processId = 0;   // both 0 through the shell
    DWORD threadId = 0;
};

// 0 or a system error, which is also the thread's last error.
[[nodiscard]] DWORD KJLaunchProcess(const KJLaunchRequest& request, KJLaunchResult* result = nullptr);

}  // namespace qov
