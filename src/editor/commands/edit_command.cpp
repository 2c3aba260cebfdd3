#include "editor/commands/edit_command.h"

#include <algorithm>

#include "editor/commands/command_sheet.h"
#include "editor/commands/connect_dialog.h"
#include "editor/commands/simple_dialogs.h"
#include "editor/commands/wait_dialog.h"
#include "editor/document/global_settings.h"
#include "editor/statements/carry_over.h"
#include "editor/statements/connect_form.h"
#include "editor/statements/simple_forms.h"
#include "editor/statements/statement_text.h"
#include "editor/statements/step_kind_of.h"
#include "editor/statements/wait_form.h"

namespace qov {
namespace {

// Closed without a change, the sheet leaves SET lines that include a file as they are: their values, written out,
// would overrule the file.
std::optional<std::string> EditGlobalSettings(HWND editor, ScriptDocument& document) {
    const TransferForm shown = ReadTransferForm({}, document.globals);
    const auto form = RunCommandSheet(editor, shown);
    if (!form)
        return std::nullopt;
    ScriptDocument changed = document;
    for (const std::string& line : ScriptBuildSetLines(*form))
        ScriptEditAddGlobal(changed, line);
    const auto includes = [](const EditorStep& line) { return NamesAnInclude(line.text); };
    if (ReadTransferForm({}, changed.globals) == shown && std::ranges::any_of(document.Settings().children, includes))
        return std::nullopt;
    document = std::move(changed);
    ScriptEditShowGlobals(document);
    return std::string(kGlobalSettings);
}

std::optional<std::string> EditTransferStep(HWND editor, const CmdLine& statement, const CmdLine& inherited) {
    const auto form = RunCommandSheet(editor, ReadTransferForm(statement, inherited));
    if (!form)
        return std::nullopt;
    return ScriptBuildTransferLine(*form, inherited);
}

// A dialog shows a line that includes a file with the file's values in it, and builds the statement from them. Closed
// without a change, it must leave the line naming the file: what the file says may change before the line runs.
// `read` gives what a statement shows in its dialog.
template <class Read>
bool NoChangeToAnInclude(const std::string& statement, const CmdLine& line, const std::string& built, Read read) {
    return NamesAnInclude(statement) && read(ParsedOrEmpty(built)) == read(line);
}

}  // namespace

std::optional<std::string> ScriptEditCommand(HWND editor, const std::string& statement, ScriptDocument& document,
                                             StepId at) {
    const CmdLine line = ParsedOrEmpty(statement);
    const CmdLine inherited = SettingsAt(document, at);
    std::optional<std::string> built;
    bool unchanged = false;
    const auto edit = [&](std::optional<std::string> statementBuilt, auto read) {
        built = std::move(statementBuilt);
        unchanged = built && NoChangeToAnInclude(statement, line, *built, read);
    };
    switch (statement == kGlobalSettings ? ScriptStepKind::Set : StepKindOf(statement)) {
    case ScriptStepKind::Set: return EditGlobalSettings(editor, document);
    case ScriptStepKind::Connect: edit(EditConnectStep(editor, line), ReadConnectForm); break;
    case ScriptStepKind::Run:
        edit(EditRunStep(editor, line, document.globals),
             [&](const CmdLine& shown) { return ReadRunForm(shown, document.globals); });
        break;
    case ScriptStepKind::Wait: edit(EditWaitStep(editor, line), ReadWaitForm); break;
    case ScriptStepKind::Delete: edit(EditDeleteStep(editor, line), ReadDeleteForm); break;
    case ScriptStepKind::Inventory: edit(EditInventoryStep(editor, line), ReadInventoryForm); break;
    case ScriptStepKind::Message: edit(EditMessageStep(editor, line), ReadMessageForm); break;
    case ScriptStepKind::Copy:
    case ScriptStepKind::Move:
    case ScriptStepKind::Sync:
    case ScriptStepKind::Clone:
        edit(EditTransferStep(editor, line, inherited),
             [&](const CmdLine& shown) { return ReadTransferForm(shown, inherited); });
        break;
    default: return statement;
    }
    if (!built)
        return std::nullopt;
    if (unchanged)
        return statement;
    return WithUneditedParts(std::move(*built), line);
}

}  // namespace qov
