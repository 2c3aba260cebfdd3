#include <gmock/gmock.h>

#include "common/launch/launch.h"
#include "support/files.h"

namespace qov {
namespace {

class HostLibrary : public testing::Test {
protected:
    // Loaded for good, as a hosting application does.
    const HMODULE library = LoadLibraryA(test::BuildPath("tests\\WMHOSTSV.DLL").c_str());
    const char*(WINAPI* const takeCalls)() = FindProcedure<const char * WINAPI()>(library, "TakeCalls");
};

TEST_F(HostLibrary, AScopeSwitchesBackOnlyAfterASwitchAndKeepsTheLastError) {
    {
        const Impersonation user(40);
        EXPECT_EQ(user.Error(), DWORD{ERROR_SUCCESS});
        SetLastError(ERROR_DISK_FULL);
    }
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    EXPECT_EQ(Impersonation(41).Error(), DWORD{ERROR_LOGON_FAILURE});
    EXPECT_STREQ(takeCalls(), "user(40)user(0)user(41)");
}

TEST_F(HostLibrary, LaunchesAreHandedOverWhole) {
    KJLaunchRequest request{40,
                            "app",
                            "args",
                            "",
                            "verb",
                            SW_MAXIMIZE,
                            reinterpret_cast<HWND>(77),
                            KJ_LAUNCH_SHELL | KJ_LAUNCH_KEEP_PROCESS};
    KJLaunchResult result;
    EXPECT_EQ(KJLaunchProcess(request, &result), DWORD{ERROR_SUCCESS});
    EXPECT_STREQ(takeCalls(), "launch app args - verb 3 77 33(40)");
    EXPECT_EQ(std::pair(result.processId, result.threadId), std::pair(GetCurrentProcessId(), GetCurrentThreadId()));

    request.userContext = 41;
    EXPECT_EQ(KJLaunchProcess(request), DWORD{ERROR_LOGON_FAILURE});
    EXPECT_STREQ(takeCalls(), "launch app args - verb 3 77 1(41)");
}

}  // namespace
}  // namespace qov
