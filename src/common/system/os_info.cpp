#include "common/system/os_info.h"

#include <algorithm>
#include <optional>

#include "common/basics/owned.h"
#include "common/system/process_list.h"

namespace qov {
namespace {

constexpr DWORD kNotNtBit = 0x80000000;

uint16_t VersionWord(DWORD major, DWORD minor) {
    return MAKEWORD(std::min<DWORD>(minor, MAXBYTE), std::min<DWORD>(major, MAXBYTE));
}

// All digits of "Service Pack 6a" as one number.
uint32_t DigitsOf(const wchar_t* text) {
    uint32_t number = 0;
    for (; *text; ++text) {
        if (*text >= L'0' && *text <= L'9')
            number = number * 10 + (*text - L'0');
    }
    return number;
}

void Read9xVersion(KJOsInfo& os) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (os.functions.getVersionExA && os.functions.getVersionExA(&info)) {
        os.version = VersionWord(info.dwMajorVersion, info.dwMinorVersion);
        os.build = LOWORD(info.dwBuildNumber);
    }
}

void ReadNtVersion(KJOsInfo& os) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = os.version >= kWindows50 ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW);
    if (!os.functions.getVersionExW || !os.functions.getVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
        return;
    os.version = VersionWord(info.dwMajorVersion, info.dwMinorVersion);
    os.build = info.dwBuildNumber;
    os.servicePack = os.version < kWindows50 ? MAKELONG(0, DigitsOf(info.szCSDVersion))
                                             : MAKELONG(info.wServicePackMinor, info.wServicePackMajor);
    os.workstation = os.version >= kWindows51 && info.wProductType == VER_NT_WORKSTATION;
}

bool HasTerminalSuite(const OsFunctions& functions) {
    if (!functions.verifyVersionInfoW || !functions.verSetConditionMask)
        return false;
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.wSuiteMask = VER_SUITE_TERMINAL;
    return functions.verifyVersionInfoW(&wanted, VER_SUITENAME,
                                        functions.verSetConditionMask(0, VER_SUITENAME, VER_AND));
}

void NoteTerminalServices(KJOsInfo& os) {
    os.terminalServices = true;
    os.workstation = os.workstation || os.version >= kWindows51;
}

void ReadSession(KJOsInfo& os) {
    const auto toSession = os.functions.processIdToSessionId;
    DWORD session = 0;
    if (toSession && !toSession(GetCurrentProcessId(), &session))
        session = 0;

    if (os.version >= kWindows50) {
        if (HasTerminalSuite(os.functions))
            NoteTerminalServices(os);
    } else if (os.version >= kWindows40) {
        const std::optional<uint32_t> found = toSession ? session : KJOsSessionFromProcessList(os);
        os.terminalServices = found.has_value();
        session = found.value_or(0);
    }

    if (session != 0) {
        if (!os.workstation) {
            NoteTerminalServices(os);
            os.terminalServerSession = os.version < kWindows51;
        }
        os.nonZeroSession = true;
        os.sessionId = session;
    }
    os.severalSessions = os.workstation || os.terminalServerSession;
}

OsFunctions BindOsFunctions() {
    // The ANSI lookup, because the wide one is a stub on the 9x family.
    const HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    const HMODULE ntdll = GetModuleHandleA("NTDLL.DLL");
    OsFunctions functions;
    functions.getVersion = GetVersion;
    BindProcedure(functions.getVersionExW, kernel, "GetVersionExW");
    BindProcedure(functions.getVersionExA, kernel, "GetVersionExA");
    BindProcedure(functions.processIdToSessionId, kernel, "ProcessIdToSessionId");
    BindProcedure(functions.wtsGetActiveConsoleSessionId, kernel, "WTSGetActiveConsoleSessionId");
    BindProcedure(functions.verifyVersionInfoW, kernel, "VerifyVersionInfoW");
    BindProcedure(functions.isWow64Process, kernel, "IsWow64Process");
    BindProcedure(functions.verSetConditionMask, ntdll, "VerSetConditionMask");
    BindProcedure(functions.ntQuerySystemInformation, ntdll, "NtQuerySystemInformation");
    return functions;
}

KJOsInfo KJWow64Bind(KJOsInfo os) {
    if (os.wow64) {
        const HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
        BindProcedure(os.functions.getSystemWow64DirectoryW, kernel, "GetSystemWow64DirectoryW");
        BindProcedure(os.functions.wow64DisableWow64FsRedirection, kernel, "Wow64DisableWow64FsRedirection");
        BindProcedure(os.functions.wow64RevertWow64FsRedirection, kernel, "Wow64RevertWow64FsRedirection");
    }
    return os;
}

// Only systems with fast user switching move the console away from session 0.
DWORD ConsoleSession(const KJOsInfo& os) {
    const auto activeConsole = os.functions.wtsGetActiveConsoleSessionId;
    return os.workstation && activeConsole ? activeConsole() : 0;
}

}  // namespace

KJOsInfo DescribeOs(const OsFunctions& functions) {
    KJOsInfo os;
    os.functions = functions;
    const DWORD packed = functions.getVersion();
    os.version = VersionWord(LOBYTE(packed), HIBYTE(packed));
    os.nt = (packed & kNotNtBit) == 0;
    if (!os.nt) {
        os.win9x = os.version >= kWindows40;
        if (os.win9x)
            Read9xVersion(os);
        return os;
    }
    os.build = HIWORD(packed);
    ReadNtVersion(os);
    BOOL wow64 = FALSE;
    os.wow64 = functions.isWow64Process && functions.isWow64Process(GetCurrentProcess(), &wow64) && wow64;
    ReadSession(os);
    return os;
}

const KJOsInfo& KJOsProbe() {
    static const KJOsInfo os = KJWow64Bind(DescribeOs(BindOsFunctions()));
    return os;
}

bool KJIsRemoteSession(uint32_t session, const KJOsInfo& os) {
    return session != ConsoleSession(os);
}

bool KJIsOwnSessionRemote(const KJOsInfo& os) {
    return KJIsRemoteSession(os.sessionId, os);
}

}  // namespace qov
