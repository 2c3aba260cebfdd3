#include "common/system/os_info.h"

#include <gmock/gmock.h>

#include <cstring>
#include <optional>

#include "common/system/errors.h"

namespace qov {
namespace {

template <DWORD Packed>
DWORD WINAPI Version() {
    return Packed;
}

template <DWORD Session>
BOOL WINAPI InSession(DWORD, DWORD* session) {
    *session = Session;
    return TRUE;
}

BOOL WINAPI Nt4WithServicePack(OSVERSIONINFOW* info) {
    const bool basic = info->dwOSVersionInfoSize == sizeof *info;
    *info = {sizeof *info, 4, 0, 1381, VER_PLATFORM_WIN32_NT, L"Service Pack 6a"};
    return basic;
}

// Another process, then this one with two threads and session 3, in a list that needs a second try.
LONG WINAPI TerminalServerProcesses(ULONG, void* list, ULONG size, ULONG* needed) {
    *needed = 100000;
    if (size < *needed)
        return static_cast<LONG>(0xC0000004);
    DWORD* const first = static_cast<DWORD*>(list);
    first[0] = 400;
    DWORD* const own = first + 100;
    DWORD* const record = own + (136 + 2 * 64) / 4;
    own[1] = 2;
    own[15] = reinterpret_cast<DWORD>(record + 3);
    own[17] = GetCurrentProcessId();
    std::memcpy(record, "RTI#\3\0\0", 8);
    return 0;
}

TEST(System, DescribesTheRunningOneOnce) {
    const KJOsInfo& os = KJOsProbe();
    EXPECT_TRUE(os.nt && !os.win9x && os.workstation && os.severalSessions);
    EXPECT_GE(os.version, 0x601);
    EXPECT_FALSE(KJIsOwnSessionRemote());
    EXPECT_TRUE(KJIsRemoteSession(os.sessionId + 1));
}

TEST(System, The9xFamily) {
    const auto versionEx = [](OSVERSIONINFOA* info) WINAPI -> BOOL {
        *info = {sizeof *info, 4, 10, 0x040A08AE};
        return TRUE;
    };
    const KJOsInfo os = DescribeOs({.getVersion = Version<0xC0000004>, .getVersionExA = versionEx});
    EXPECT_TRUE(os.win9x && !os.nt);
    EXPECT_EQ(os.version, 0x40A);
    EXPECT_EQ(os.build, 2222u);

    const KJOsInfo older = DescribeOs({.getVersion = Version<0x80000A03>, .getVersionExA = versionEx});
    EXPECT_FALSE(older.win9x || older.nt);
    EXPECT_EQ(older.version, 0x30A);
}

TEST(System, Nt4FindsItsSessionInTheProcessList) {
    OsFunctions functions{.getVersion = Version<0x05650004>, .getVersionExW = Nt4WithServicePack};
    KJOsInfo os = DescribeOs(functions);
    EXPECT_EQ(os.servicePack, 6u << 16);
    EXPECT_FALSE(os.terminalServices || os.severalSessions || KJIsOwnSessionRemote(os));

    functions.ntQuerySystemInformation = TerminalServerProcesses;
    os = DescribeOs(functions);
    EXPECT_EQ(os.sessionId, 3u);
    EXPECT_TRUE(os.terminalServices && os.terminalServerSession && os.severalSessions && KJIsOwnSessionRemote(os));
    EXPECT_FALSE(os.workstation);
}

TEST(System, AWow64ServerInASession) {
    const auto wow64 = [](HANDLE, BOOL* answer) WINAPI -> BOOL { return *answer = TRUE; };
    const KJOsInfo os =
        DescribeOs({.getVersion = Version<0x0ECE0205>, .processIdToSessionId = InSession<2>, .isWow64Process = wow64});
    EXPECT_EQ(os.build, 3790u);
    EXPECT_TRUE(os.wow64 && os.terminalServices && os.workstation && os.nonZeroSession);
    EXPECT_FALSE(os.terminalServerSession);
}

TEST(System, OverlappingErrorModeScopesRestoreTheMode) {
    const UINT before = SetErrorMode(0);
    std::optional<ErrorModeScope> first(SEM_FAILCRITICALERRORS), second(SEM_NOOPENFILEERRORBOX);
    first.reset();
    EXPECT_TRUE(GetErrorMode() & SEM_NOOPENFILEERRORBOX);
    second.reset();
    EXPECT_EQ(SetErrorMode(before), 0u);
}

}  // namespace
}  // namespace qov
