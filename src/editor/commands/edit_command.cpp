#include "editor/commands/edit_command.h"

#include "editor/commands/command_sheet.h"
#include "editor/commands/connect_dialog.h"
#include "editor/commands/simple_dialogs.h"
#include "editor/commands/wait_dialog.h"
#include "editor/document/global_settings.h"
#include "editor/statements/carry_over.h"
#include "editor/statements/statement_text.h"
#include "editor/statements/step_kind_of.h"

namespace qov {
namespace {

std::optional<std::string> EditGlobalSettings(HWND editor, ScriptDocument& document) {
    const auto form = RunCommandSheet(editor, ReadTransferForm({}, document.globals));
    if (!form)
        return std::nullopt;
    for (const std::string& line : ScriptBuildSetLines(*form))
        ScriptEditAddGlobal(document, line);
    ScriptEditShowGlobals(document);
    return std::string(kGlobalSettings);
}

std::optional<std::string> EditTransferStep(HWND editor, const CmdLine& statement, const CmdLine& inherited) {
    const auto form = RunCommandSheet(editor, ReadTransferForm(statement, inherited));
    if (!form)
        return std::nullopt;
    return ScriptBuildTransferLine(*form, inherited);
}

}  // namespace

std::optional<std::string> ScriptEditCommand(HWND editor, const std::string& statement, ScriptDocument& document,
                                             StepId at) {
    const CmdLine line = ParsedOrEmpty(statement);
    std::optional<std::string> built;
    switch (statement == kGlobalSettings ? ScriptStepKind::Set : StepKindOf(statement)) {
    case ScriptStepKind::Set: return EditGlobalSettings(editor, document);
    case ScriptStepKind::Connect: built = EditConnectStep(editor, line); break;
    case ScriptStepKind::Run: built = EditRunStep(editor, line, document.globals); break;
    case ScriptStepKind::Wait: built = EditWaitStep(editor, line); break;
    case ScriptStepKind::Delete: built = EditDeleteStep(editor, line); break;
    case ScriptStepKind::Inventory: built = EditInventoryStep(editor, line); break;
    case ScriptStepKind::Message: built = EditMessageStep(editor, line); break;
    case ScriptStepKind::Copy:
    case ScriptStepKind::Move:
    case ScriptStepKind::Sync:
    case ScriptStepKind::Clone: built = EditTransferStep(editor, line, SettingsAt(document, at)); break;
    default: return statement;
    }
    if (!built)
        return std::nullopt;
    return WithUneditedParts(std::move(*built), line);
}

}  // namespace qov
