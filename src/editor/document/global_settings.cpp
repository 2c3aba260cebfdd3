#include "editor/document/global_settings.h"

#include <algorithm>

#include "editor/statements/statement_text.h"
#include "editor/statements/transfer_form.h"
#include "script/language/cmd_parser.h"

namespace qov {
namespace {

constexpr std::string_view ScriptGlobalDefaults[] = {
    "Copy=G_H Compression=High Delta=Yes CrashRecovery=Yes S=No H=No U=No",
    "OverwriteExisting=Yes OverwriteSystem=Yes OverwriteReadOnly=Yes OverwriteHidden=Yes",
    "OnComError=NextHost OnError=NextFile AtEnd=None UnloadGuest=No Log=SCRIPT.LOG Timeout=60",
    R"(Host1="" Host2="" Host3="" NoWait=Yes Guest=No ProgName="")",
    R"(D=No I=No OneWay=No Source="Source" Target="Target" T=No V=No E=No Delay=No Date=0000/00/00)",
};

// Where a run starts out differently from those defaults.
constexpr std::string_view kRunStartValues =
    "OverwriteExisting=No OverwriteSystem=No OverwriteReadOnly=No OverwriteHidden=No OnComError=Exit OnError=Exit "
    "Log=None";

CmdError MergeValues(CmdLine& globals, std::string_view assignments) {
    const auto line = ScriptParseStatement("global " + std::string(assignments));
    return line ? CmdLineAddValues(globals, *line) : line.Error();
}

bool Sets(const CmdLine& line, const CmdLineEntry& entry) {
    return CmdLineFind(line, entry.ref->def->id) != nullptr;
}

}  // namespace

void ScriptEditApplyDefaults(ScriptDocument& document) {
    document.globals = {};
    for (const std::string_view assignments : ScriptGlobalDefaults)
        MergeValues(document.globals, assignments);
}

void AssumeRunStartValues(ScriptDocument& document) {
    MergeValues(document.globals, kRunStartValues);
}

CmdLine SettingsAt(const ScriptDocument& document, StepId id) {
    CmdLine settings = document.globals;
    for (const EditorStep& step : document.root.children) {
        const bool inBlock = step.id == id || std::ranges::count(step.children, id, &EditorStep::id) != 0;
        if (step.kind == ScriptStepKind::Connect && inBlock)
            static_cast<void>(CmdLineAddValues(settings, ParsedOrEmpty(step.text)));  // there is room for every id
    }
    return settings;
}

CmdError ScriptEditAddGlobal(ScriptDocument& document, std::string_view statement) {
    const auto line = ScriptParseStatement(statement);
    if (!line)
        return line.Error();
    std::string assignments;
    for (const CmdLineEntry& entry : line->entries)
        assignments += NamedValueText(entry) + ' ';
    return MergeValues(document.globals, assignments);
}

void ScriptEditSetLine(ScriptDocument& document, const std::string& statement) {
    const CmdLine incoming = ParsedOrEmpty(statement);
    const auto overlaps = [&](const CmdLine& old) {
        return std::ranges::any_of(old.entries, [&](const CmdLineEntry& entry) { return Sets(incoming, entry); });
    };
    std::vector<EditorStep>& current = document.Settings().children;

    // A line that includes a file is kept as it was written, whatever later lines set. What is set after it must
    // therefore also stand after it, or the file would overrule it when the script runs.
    size_t placeFrom = 0;
    for (size_t index = 0; index < current.size(); ++index) {
        if (NamesAnInclude(current[index].text) && overlaps(ParsedOrEmpty(current[index].text)))
            placeFrom = index + 1;
    }

    std::vector<EditorStep> lines;
    bool placed = incoming.entries.empty();
    for (size_t index = 0; index < current.size(); ++index) {
        EditorStep& step = current[index];
        const CmdLine old = ParsedOrEmpty(step.text);
        if (NamesAnInclude(step.text) || !overlaps(old)) {
            lines.push_back(std::move(step));
            continue;
        }
        if (index >= placeFrom && !std::exchange(placed, true))
            lines.push_back({step.id, ScriptStepKind::Set, statement});
        // A line may set several things. Those that are not overruled live on in lines of their own.
        for (const CmdLineEntry& entry : old.entries) {
            if (!Sets(incoming, entry))
                lines.push_back({++document.lastId, ScriptStepKind::Set, "SET " + NamedValueText(entry)});
        }
    }
    if (!placed)
        lines.push_back({++document.lastId, ScriptStepKind::Set, statement});
    current = std::move(lines);
}

void ScriptEditShowGlobals(ScriptDocument& document) {
    for (const std::string& line : GlobalSettingLines(document.globals))
        ScriptEditSetLine(document, line);
}

}  // namespace qov
