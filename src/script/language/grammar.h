// The grammar of the script language: its commands, their parameters, and the keywords that those take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qov {

// The longest statement that a script runs or the editor keeps.
inline constexpr size_t kMaxStatementLength = 1655;

// No WAIT statement names a date before this year.
inline constexpr uint32_t kEarliestWaitYear = 1999;

enum ScriptCommandId : uint32_t {
    SCMD_NONE = 0,  // an empty line, or only a comment
    SCMD_CONNECT = 1,
    SCMD_CONNECTEND = 3,
    SCMD_CLONE = 5,
    SCMD_XCONNECT = 6,
    SCMD_XCONNECTEND = 7,
    SCMD_COPY = 8,
    SCMD_GLOBAL = 9,
    SCMD_RUN = 10,
    SCMD_SCRIPT = 11,
    SCMD_SCRIPTEND = 12,
    SCMD_SET = 13,
    SCMD_SYNC = 14,
    SCMD_MOVE = 15,
    SCMD_WAIT = 16,
    SCMD_BROWSE = 17,
    SCMD_DEL = 18,
    SCMD_LOGOFF = 19,
    SCMD_RESTART = 20,
    SCMD_POWEROFF = 21,
    SCMD_LOCKWORKSTATION = 22,
    SCMD_USERCMD = 23,
    SCMD_INVENTORY = 24,
};

enum ScriptParamId : uint32_t {
    SP_Host1 = 0,
    SP_Host2 = 1,
    SP_Host3 = 2,
    SP_Mode = 3,
    SP_Profile = 4,
    SP_Name = 5,
    SP_GWName = 6,
    SP_LoginName = 7,
    SP_LoginPassword = 8,
    SP_LoginDomain = 9,
    SP_LoginCredentials = 10,
    SP_NoWait = 11,
    SP_Timeout = 12,
    SP_Guest = 13,
    SP_ProgName = 14,
    SP_RunMode = 15,
    SP_AtEnd = 16,
    SP_UnloadGuest = 17,
    SP_Compression = 18,
    SP_Copy = 19,
    SP_Encryption1 = 20,
    SP_Encryption2 = 21,
    SP_Delta = 22,
    SP_CrashRecovery = 23,
    SP_Log = 24,
    SP_LogAppend = 25,
    SP_LogDescription = 26,
    SP_OnComError = 27,
    SP_OnError = 28,
    SP_OverwriteExisting = 29,
    SP_OverwriteHidden = 30,
    SP_OverwriteReadOnly = 31,
    SP_OverwriteSystem = 32,
    SP_SkipExisting = 33,
    SP_SkipHidden = 34,
    SP_SkipReadOnly = 35,
    SP_SkipSystem = 36,
    SP_SkipReadError = 37,
    SP_SkipWriteError = 38,
    SP_TransferTimeout = 39,
    SP_D = 40,
    SP_I = 41,
    SP_E = 42,
    SP_H = 43,
    SP_OneWay = 44,
    SP_Source = 45,
    SP_S = 46,
    SP_Target = 47,
    SP_T = 48,
    SP_U = 49,
    SP_V = 50,
    SP_Delay = 51,
    SP_Date = 52,
    SP_Time = 53,
    SP_WaitMode = 54,
    SP_Days = 55,
    SP_Dir = 56,
    SP_First = 57,
    SP_Next = 58,
    SP_End = 59,
    SP_Drives = 60,
    SP_BrowseGuest = 61,
    SP_F = 62,
};
inline constexpr size_t kScriptParamCount = SP_F + 1;

// The values of the keyword parameters, each in the order of its list of words.
enum class ConnectMode : uint32_t { Phonebook, CommProfile, Guest };
enum class RunModeKeyword : uint32_t { None, Normal, Minimized, Maximized, Hidden };
enum class AtEndAction : uint32_t { None, Restart };
enum class CompressionKeyword : uint32_t { None, Low, Medium, High };
enum class CopyDirection : uint32_t { None, HostToHost, GuestToGuest, GuestToHost, HostToGuest };
enum class WaitMode : uint32_t { Delay, Until, Repeate, Repeat, WeekDay, MonthDay, MonthDate };
// OnError and OnComError. The words "1" to "9" are the values from RetryOnce to RetryNineTimes.
enum class ErrorPolicy : uint32_t { None, Exit, NextHost, NextFile, RetryOnce, RetryNineTimes = 12 };

// How often a policy tries again; 0 for those that are not a number.
constexpr uint32_t RetryCount(ErrorPolicy policy) {
    if (policy < ErrorPolicy::RetryOnce || policy > ErrorPolicy::RetryNineTimes)
        return 0;
    return static_cast<uint32_t>(policy) - static_cast<uint32_t>(ErrorPolicy::NextFile);
}

enum class CmdParamKind : uint32_t { String = 1, YesNo, Integer, Keyword };

// A keyword's value is its index in the list.
using CmdKeywordList = std::span<const std::string_view>;

struct CmdRange {
    uint32_t min;
    uint32_t max;  // inclusive
};

struct CmdParamDef {
    std::string_view name;
    ScriptParamId id;
    CmdParamKind kind;
    CmdKeywordList keywords = {};
    std::optional<CmdRange> range = {};
};

// A parameter as one command takes it.
struct CmdParamRef {
    const CmdParamDef* def = nullptr;
    uint8_t position = 0;  // counted from 1; 0 = only by name
    bool required = false;
};

struct CmdCommandDef {
    std::string_view name;
    ScriptCommandId id;
    std::span<const CmdParamRef> params = {};
};

extern const std::span<const CmdCommandDef> ScriptGrammar;

// The definition of a parameter: its name and, for a keyword parameter, its words.
const CmdParamDef& ScriptParam(ScriptParamId id);

}  // namespace qov
