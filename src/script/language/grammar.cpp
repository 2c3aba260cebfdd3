#include "script/language/grammar.h"

#include <algorithm>
#include <array>

namespace qov {
namespace {

constexpr std::string_view kConnectModes[] = {"Phonebook", "CommProfile", "Guest"};
constexpr std::string_view kRunModes[] = {"None", "Normal", "Minimized", "Maximized", "Hidden"};
constexpr std::string_view kAtEndActions[] = {"None", "Restart"};
constexpr std::string_view kCompressions[] = {"None", "Low", "Medium", "High"};
// No statement can spell the first word: it only holds the place of value 0.
constexpr std::string_view kDirections[] = {" none", "H_H", "G_G", "G_H", "H_G"};
constexpr std::string_view kPolicies[] = {"None", "Exit", "NextHost", "NextFile", "1", "2", "3",
                                          "4",    "5",    "6",        "7",        "8", "9"};
// Stored scripts use both spellings of "Repeat".
constexpr std::string_view kWaitModes[] = {"Delay", "Until", "Repeate", "Repeat", "WeekDay", "MonthDay", "MonthDate"};
constexpr CmdRange kTimeoutSeconds = {0, 1000};

using Kind = CmdParamKind;

constexpr CmdParamDef kParams[kScriptParamCount] = {
    {"Host1", SP_Host1, Kind::String},
    {"Host2", SP_Host2, Kind::String},
    {"Host3", SP_Host3, Kind::String},
    {"Mode", SP_Mode, Kind::Keyword, kConnectModes},
    {"Profile", SP_Profile, Kind::String},
    {"Name", SP_Name, Kind::String},
    {"GWName", SP_GWName, Kind::String},
    {"LoginName", SP_LoginName, Kind::String},
    {"LoginPassword", SP_LoginPassword, Kind::String},
    {"LoginDomain", SP_LoginDomain, Kind::String},
    {"LoginCredentials", SP_LoginCredentials, Kind::YesNo},
    {"NoWait", SP_NoWait, Kind::YesNo},
    {"Timeout", SP_Timeout, Kind::Integer, {}, kTimeoutSeconds},
    {"Guest", SP_Guest, Kind::YesNo},
    {"ProgName", SP_ProgName, Kind::String},
    {"RunMode", SP_RunMode, Kind::Keyword, kRunModes},
    {"AtEnd", SP_AtEnd, Kind::Keyword, kAtEndActions},
    {"UnloadGuest", SP_UnloadGuest, Kind::YesNo},
    {"Compression", SP_Compression, Kind::Keyword, kCompressions},
    {"Copy", SP_Copy, Kind::Keyword, kDirections},
    {"Encryption1", SP_Encryption1, Kind::Integer},
    {"Encryption2", SP_Encryption2, Kind::Integer},
    {"Delta", SP_Delta, Kind::YesNo},
    {"CrashRecovery", SP_CrashRecovery, Kind::YesNo},
    {"Log", SP_Log, Kind::String},
    {"LogAppend", SP_LogAppend, Kind::YesNo},
    {"LogDescription", SP_LogDescription, Kind::String},
    {"OnComError", SP_OnComError, Kind::Keyword, kPolicies},
    {"OnError", SP_OnError, Kind::Keyword, kPolicies},
    {"OverwriteExisting", SP_OverwriteExisting, Kind::YesNo},
    {"OverwriteHidden", SP_OverwriteHidden, Kind::YesNo},
    {"OverwriteReadOnly", SP_OverwriteReadOnly, Kind::YesNo},
    {"OverwriteSystem", SP_OverwriteSystem, Kind::YesNo},
    {"SkipExisting", SP_SkipExisting, Kind::YesNo},
    {"SkipHidden", SP_SkipHidden, Kind::YesNo},
    {"SkipReadOnly", SP_SkipReadOnly, Kind::YesNo},
    {"SkipSystem", SP_SkipSystem, Kind::YesNo},
    {"SkipReadError", SP_SkipReadError, Kind::YesNo},
    {"SkipWriteError", SP_SkipWriteError, Kind::YesNo},
    {"Timeout", SP_TransferTimeout, Kind::Integer, {}, kTimeoutSeconds},
    {"D", SP_D, Kind::String},
    {"I", SP_I, Kind::YesNo},
    {"E", SP_E, Kind::YesNo},
    {"H", SP_H, Kind::YesNo},
    {"OneWay", SP_OneWay, Kind::YesNo},
    {"Source", SP_Source, Kind::String},
    {"S", SP_S, Kind::YesNo},
    {"Target", SP_Target, Kind::String},
    {"T", SP_T, Kind::YesNo},
    {"U", SP_U, Kind::YesNo},
    {"V", SP_V, Kind::YesNo},
    {"Delay", SP_Delay, Kind::YesNo},
    {"Mode", SP_WaitMode, Kind::Keyword, kWaitModes},
    {"Date", SP_Date, Kind::String},
    {"Time", SP_Time, Kind::String},
    {"Days", SP_Days, Kind::String},
    {"Dir", SP_Dir, Kind::String},
    {"First", SP_First, Kind::YesNo},
    {"Next", SP_Next, Kind::YesNo},
    {"End", SP_End, Kind::YesNo},
    {"Drives", SP_Drives, Kind::YesNo},
    {"Guest", SP_BrowseGuest, Kind::YesNo},
    {"F", SP_F, Kind::YesNo},
};

constexpr const CmdParamDef* Find(ScriptParamId id) {
    return std::find_if(std::begin(kParams), std::end(kParams), [id](const CmdParamDef& def) { return def.id == id; });
}

template <class... Ids>
constexpr auto Named(Ids... ids) {
    return std::array{CmdParamRef{Find(ids)}...};
}

constexpr auto OptionalAt(uint8_t position, ScriptParamId id) {
    return std::array{CmdParamRef{Find(id), position, false}};
}

constexpr auto RequiredAt(uint8_t position, ScriptParamId id) {
    return std::array{CmdParamRef{Find(id), position, true}};
}

template <size_t A, size_t B>
constexpr auto operator+(const std::array<CmdParamRef, A>& first, const std::array<CmdParamRef, B>& second) {
    std::array<CmdParamRef, A + B> both;
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), both.begin()));
    return both;
}

constexpr auto kSettings =
    Named(SP_AtEnd, SP_UnloadGuest, SP_Copy, SP_Compression, SP_Encryption1, SP_Encryption2, SP_Delta, SP_CrashRecovery,
          SP_Log, SP_LogAppend, SP_LogDescription, SP_OnComError, SP_OnError, SP_OverwriteExisting, SP_OverwriteHidden,
          SP_OverwriteReadOnly, SP_OverwriteSystem, SP_SkipExisting, SP_SkipHidden, SP_SkipReadOnly, SP_SkipSystem,
          SP_SkipReadError, SP_SkipWriteError, SP_TransferTimeout);
constexpr auto kLogin =
    Named(SP_Mode, SP_Profile, SP_Name, SP_GWName, SP_LoginName, SP_LoginPassword, SP_LoginDomain, SP_LoginCredentials);
constexpr auto kSource = RequiredAt(1, SP_Source);
constexpr auto kPaths = kSource + RequiredAt(2, SP_Target);

constexpr auto kConnect =
    OptionalAt(1, SP_Host1) + OptionalAt(2, SP_Host2) + OptionalAt(3, SP_Host3) + kLogin + kSettings;
constexpr auto kXConnect = RequiredAt(1, SP_Host1);
constexpr auto kClone = kPaths + Named(SP_E, SP_S, SP_V) + kSettings;
constexpr auto kCopy = kPaths + Named(SP_D, SP_I, SP_E, SP_H, SP_S, SP_T, SP_U, SP_V) + kSettings;
constexpr auto kSync = kPaths + Named(SP_D, SP_I, SP_E, SP_H, SP_OneWay, SP_S, SP_U, SP_V) + kSettings;
constexpr auto kRun = RequiredAt(1, SP_ProgName) + Named(SP_NoWait, SP_Timeout, SP_Guest, SP_RunMode) + kSettings;
constexpr auto kWait = RequiredAt(1, SP_Time) + OptionalAt(2, SP_Date) + Named(SP_Delay, SP_WaitMode, SP_Days);
constexpr auto kBrowse = OptionalAt(1, SP_Dir) + Named(SP_First, SP_Next, SP_End, SP_Drives, SP_BrowseGuest);
constexpr auto kDel = kSource + Named(SP_S, SP_H, SP_F, SP_Guest);

// Every parameter but those of a login. Of two with one name, the first is the one that a statement reaches.
constexpr auto kGlobal = [] {
    std::array<CmdParamRef, kScriptParamCount - kLogin.size()> refs;
    auto next = refs.begin();
    for (const CmdParamDef& def : kParams) {
        if (std::none_of(kLogin.begin(), kLogin.end(), [&](const CmdParamRef& ref) { return ref.def == &def; }))
            *next++ = {&def};
    }
    return refs;
}();

constexpr CmdCommandDef kCommands[] = {
    {"CALL", SCMD_CONNECT, kConnect},
    {"CONNECT", SCMD_CONNECT, kConnect},
    {"CALLEND", SCMD_CONNECTEND},
    {"CONNECTEND", SCMD_CONNECTEND},
    {"CLONE", SCMD_CLONE, kClone},
    {"xCONNECT", SCMD_XCONNECT, kXConnect},
    {"xCONNECTEND", SCMD_XCONNECTEND},
    {"COPY", SCMD_COPY, kCopy},
    {"MOVE", SCMD_MOVE, kCopy},
    {"GLOBAL", SCMD_GLOBAL, kGlobal},
    {"RUN", SCMD_RUN, kRun},
    {"SCRIPT", SCMD_SCRIPT},
    {"SCRIPTEND", SCMD_SCRIPTEND},
    {"SET", SCMD_SET, kSettings},
    {"SYNC", SCMD_SYNC, kSync},
    {"WAIT", SCMD_WAIT, kWait},
    {"BROWSE", SCMD_BROWSE, kBrowse},
    {"DEL", SCMD_DEL, kDel},
    {"LOGOFF", SCMD_LOGOFF},
    {"RESTART", SCMD_RESTART},
    {"POWEROFF", SCMD_POWEROFF},
    {"LOCKWORKSTATION", SCMD_LOCKWORKSTATION},
    {"USERCMD", SCMD_USERCMD, kSource},
    {"INVENTORY", SCMD_INVENTORY, kSource},
};

}  // namespace

constinit const std::span<const CmdCommandDef> ScriptGrammar = kCommands;

const CmdParamDef& ScriptParam(ScriptParamId id) {
    return *Find(id);
}

}  // namespace qov
