#include "editor/statements/transfer_form.h"

#include <span>

#include "common/basics/strings.h"
#include "editor/statements/statement_text.h"

namespace qov {
namespace {

constexpr uint32_t kEarliestFileYear = 1980;

// A check box that a statement mentions only when it differs from the global settings.
struct Deviation {
    ScriptParamId id;
    bool TransferForm::*field;
    const char* yes;
    const char* no;
};

constexpr Deviation kTransferSwitches[] = {
    {SP_Delta, &TransferForm::delta, " /Delta=yes", " /Delta=No"},
    {SP_CrashRecovery, &TransferForm::crashRecovery, " /CrashRecovery=Yes", " /CrashRecovery=No"},
};
constexpr Deviation kSyncSwitches[] = {{SP_OneWay, &TransferForm::oneWay, " /OneWay=Yes", " /OneWay=No"}};
constexpr Deviation kOverwriteSwitches[] = {
    {SP_OverwriteExisting, &TransferForm::overwriteExisting, " /OverwriteExisting ", " /OverwriteExisting=No  "},
    {SP_OverwriteSystem, &TransferForm::overwriteSystem, " /OverwriteSystem  /SkipSystem=No ",
     " /OverwriteSystem=No  "},
    {SP_OverwriteReadOnly, &TransferForm::overwriteReadOnly, " /OverwriteReadOnly ", " /OverwriteReadOnly=No  "},
    {SP_OverwriteHidden, &TransferForm::overwriteHidden, " /OverwriteHidden ", " /OverwriteHidden=No "},
};

std::string Assignment(ScriptParamId id, std::string_view value) {
    return std::string(ScriptParam(id).name).append("=").append(value);
}

template <class Keyword>
std::string KeywordAssignment(ScriptParamId id, Keyword value) {
    return Assignment(id, ScriptParam(id).keywords[static_cast<size_t>(value)]);
}

CopyDirection DirectionOf(const TransferForm& form) {
    return form.fromGuest ? CopyDirection::GuestToHost : CopyDirection::HostToGuest;
}

const char* CommandWord(ScriptCommandId command) {
    switch (command) {
    case SCMD_CLONE: return "CLONE ";
    case SCMD_SYNC: return "SYNC ";
    case SCMD_MOVE: return "MOVE ";
    default: return "COPY ";
    }
}

std::string Deviations(std::span<const Deviation> switches, const TransferForm& form, const CmdLine& globals) {
    std::string text;
    for (const Deviation& option : switches) {
        if (form.*option.field != IsYes(globals, option.id))
            text += form.*option.field ? option.yes : option.no;
    }
    return text;
}

template <class Keyword>
std::string KeywordDeviation(ScriptParamId id, Keyword chosen, const CmdLine& globals) {
    if (chosen == Keyword::None || chosen == *CmdLineGetKeyword<Keyword>(globals, id))
        return {};
    return " /" + KeywordAssignment(id, chosen);
}

std::string FilterSwitches(const TransferForm& form) {
    std::string text;
    if (form.onlyNewer)
        text = " /D=" + ScriptDateText(form.newerThan);
    return text + (form.subfolders ? " /S" : "") + (form.hidden ? " /H" : "") + (form.onlyIfExists ? " /U" : "");
}

std::vector<std::string> SetLines(const TransferForm& form) {
    std::vector<std::string> lines;
    const auto set = [&](const std::string& assignment) { lines.push_back("SET " + assignment); };

    set(KeywordAssignment(SP_Copy, DirectionOf(form)));
    for (const Deviation& option : kTransferSwitches)
        set(Assignment(option.id, YesNo(form.*option.field)));
    for (const Deviation& option : kOverwriteSwitches)
        set(Assignment(option.id, YesNo(form.*option.field)));
    if (form.onComError != ErrorPolicy::None && form.onComError != ErrorPolicy::NextFile)
        set(KeywordAssignment(SP_OnComError, form.onComError));
    if (form.onError != ErrorPolicy::None)
        set(KeywordAssignment(SP_OnError, form.onError));
    set(KeywordAssignment(SP_AtEnd, form.restartAtEnd ? AtEndAction::Restart : AtEndAction::None));
    set(Assignment(SP_UnloadGuest, YesNo(form.unloadGuest)));
    set(Assignment(SP_LogAppend, YesNo(form.logAppend)));
    set(Assignment(SP_Log, form.log && !form.logFile.empty() ? Quoted(form.logFile) : "None"));
    return lines;
}

}  // namespace

TransferForm ReadTransferForm(const CmdLine& statement, const CmdLine& globals) {
    const auto line = [&](ScriptParamId id) -> const CmdLine& { return LineThatSets(id, statement, globals); };
    const auto yes = [&](ScriptParamId id) { return IsYes(line(id), id); };

    TransferForm form;
    form.command = statement.command ? statement.command->id : SCMD_GLOBAL;
    // A script copies from the Guest for every direction but H_G.
    form.fromGuest = *CmdLineGetKeyword<CopyDirection>(line(SP_Copy), SP_Copy) != CopyDirection::HostToGuest;
    for (const Deviation& option : kTransferSwitches)
        form.*option.field = yes(option.id);
    for (const Deviation& option : kOverwriteSwitches)
        form.*option.field = yes(option.id);
    form.onComError = *CmdLineGetKeyword<ErrorPolicy>(line(SP_OnComError), SP_OnComError);
    form.onError = *CmdLineGetKeyword<ErrorPolicy>(line(SP_OnError), SP_OnError);

    form.source = TextOf(statement, SP_Source);
    form.target = TextOf(statement, SP_Target);
    const std::string date = TextOf(line(SP_D), SP_D);
    form.onlyNewer = !date.empty() && date != "No";
    form.newerThan = ScriptDateSplit(date);
    form.subfolders = yes(SP_S);
    form.hidden = yes(SP_H);
    form.onlyIfExists = yes(SP_U);
    form.oneWay = yes(SP_OneWay);

    if (form.command == SCMD_GLOBAL) {
        form.restartAtEnd = *CmdLineGetKeyword<AtEndAction>(globals, SP_AtEnd) == AtEndAction::Restart;
        form.unloadGuest = yes(SP_UnloadGuest);
        form.logAppend = yes(SP_LogAppend);
        const std::string logFile = TextOf(globals, SP_Log);
        form.log = !EqualsIgnoringCase(logFile, "NULL") && !EqualsIgnoringCase(logFile, "None");
        if (form.log)
            form.logFile = logFile;
    }
    return form;
}

bool NewerThanInvalid(const TransferForm& form) {
    return form.onlyNewer && ScriptDateInvalid(form.newerThan, kEarliestFileYear);
}

std::string ScriptBuildTransferLine(const TransferForm& form, const CmdLine& globals) {
    std::string statement = CommandWord(form.command);
    statement += ' ' + QuotedIfNeeded(form.source) + ' ' + QuotedIfNeeded(form.target);
    if (PathNeedsQuotes(form.target))
        statement += ' ';
    return statement + KeywordDeviation(SP_Copy, DirectionOf(form), globals) +
           Deviations(kTransferSwitches, form, globals) + FilterSwitches(form) +
           Deviations(kSyncSwitches, form, globals) + Deviations(kOverwriteSwitches, form, globals) +
           KeywordDeviation(SP_OnComError, form.onComError, globals) +
           KeywordDeviation(SP_OnError, form.onError, globals);
}

std::vector<std::string> ScriptBuildSetLines(const TransferForm& form) {
    std::vector<std::string> lines = SetLines(form);
    lines.insert(lines.begin() + 1, "SET Compression=None");  // the sheet has no box for it
    return lines;
}

std::vector<std::string> GlobalSettingLines(const CmdLine& globals) {
    return SetLines(ReadTransferForm({}, globals));
}

}  // namespace qov
