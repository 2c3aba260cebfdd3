// What the library knows about the Windows it runs on and the session it runs in.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qov {

// Values of KJOsInfo::version.
constexpr uint16_t kWindows40 = 0x400;
constexpr uint16_t kWindows410 = 0x410;
constexpr uint16_t kWindows50 = 0x500;
constexpr uint16_t kWindows51 = 0x501;
constexpr uint16_t kWindows60 = 0x600;

// The system functions that some versions lack; null where missing.
struct OsFunctions {
    DWORD(WINAPI* getVersion)() = nullptr;
    BOOL(WINAPI* getVersionExW)(OSVERSIONINFOW*) = nullptr;
    BOOL(WINAPI* getVersionExA)(OSVERSIONINFOA*) = nullptr;
    BOOL(WINAPI* processIdToSessionId)(DWORD, DWORD*) = nullptr;
    DWORD(WINAPI* wtsGetActiveConsoleSessionId)() = nullptr;
    BOOL(WINAPI* verifyVersionInfoW)(OSVERSIONINFOEXW*, DWORD, DWORDLONG) = nullptr;
    BOOL(WINAPI* isWow64Process)(HANDLE, BOOL*) = nullptr;
    ULONGLONG(WINAPI* verSetConditionMask)(ULONGLONG, DWORD, BYTE) = nullptr;
    LONG(WINAPI* ntQuerySystemInformation)(ULONG, void*, ULONG, ULONG*) = nullptr;

    // Bound only in a Wow64 process.
    UINT(WINAPI* getSystemWow64DirectoryW)(wchar_t*, UINT) = nullptr;
    BOOL(WINAPI* wow64DisableWow64FsRedirection)(void**) = nullptr;
    BOOL(WINAPI* wow64RevertWow64FsRedirection)(void*) = nullptr;
};

struct KJOsInfo {
    uint16_t version = 0;  // major << 8 | minor
    uint32_t build = 0;
    uint32_t servicePack = 0;  // major << 16 | minor
    bool win9x = false;        // the 9x family, 4.0 or later
    bool nt = false;           // the NT family: the library calls the wide system functions
    bool wow64 = false;
    bool terminalServices = false;
    bool workstation = false;            // fast user switching: 5.1 or later
    bool terminalServerSession = false;  // in a session of a terminal server before 5.1
    bool severalSessions = false;
    bool nonZeroSession = false;
    uint32_t sessionId = 0;
    OsFunctions functions;
};

// The running system, probed on the first call.
const KJOsInfo& KJOsProbe();

// The system that these functions describe. getVersion is required.
KJOsInfo DescribeOs(const OsFunctions& functions);

bool KJIsRemoteSession(uint32_t session, const KJOsInfo& os = KJOsProbe());
bool KJIsOwnSessionRemote(const KJOsInfo& os = KJOsProbe());

}  // namespace qov
