#include "editor/statements/simple_forms.h"

#include "editor/statements/statement_text.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr std::string_view kInventoryCommand = "GET_INVENTORY";
constexpr std::string_view kInventorySteps[] = {"SI_ONE_STEP", "SI_GENERATE", "SI_RETRIEVE", "SI_COMPLETE"};

std::optional<std::string> UserCommand(const std::string& text) {
    if (!FitsInQuotes(text))
        return std::nullopt;
    return "USERCMD " + Quoted(text);
}

}  // namespace

RunForm ReadRunForm(const CmdLine& statement, const CmdLine& globals) {
    RunForm form{.program = TextOf(statement, SP_ProgName),
                 .onGuest = IsYes(statement, SP_Guest),
                 .canBrowse = IsYes(LineThatSets(SP_Guest, statement, globals), SP_Guest)};
    const uint32_t seconds = CmdLineGetInt(LineThatSets(SP_Timeout, statement, globals), SP_Timeout).ValueOr(0);
    while (seconds > kRunTimeouts[form.timeoutRow].upTo)
        ++form.timeoutRow;
    return form;
}

std::optional<std::string> BuildRunStatement(const RunForm& form) {
    const std::string_view program = QovStrUnquote(form.program);
    if (!FitsInQuotes(program))
        return std::nullopt;
    return "Run " + QuotedIfNeeded(program) + (form.onGuest ? " /Guest" : "") +
           " /TimeOut=" + std::to_string(kRunTimeouts[form.timeoutRow].seconds);
}

DeleteForm ReadDeleteForm(const CmdLine& statement) {
    return {.path = TextOf(statement, SP_Source),
            .onGuest = IsYes(statement, SP_Guest),
            .subfolders = IsYes(statement, SP_S),
            .hidden = IsYes(statement, SP_H),
            .readOnly = IsYes(statement, SP_F)};
}

std::optional<std::string> BuildDeleteStatement(const DeleteForm& form) {
    if (form.path.empty() || !FitsInQuotes(form.path))
        return std::nullopt;
    return "DEL " + Quoted(form.path) + (form.onGuest ? " /Guest" : "") + (form.subfolders ? " /S" : "") +
           (form.hidden ? " /H" : "") + (form.readOnly ? " /F" : "");
}

InventoryForm ReadInventoryForm(const CmdLine& statement) {
    const std::string command = TextOf(statement, SP_Source);
    if (command.find(kInventoryCommand) == command.npos)
        return {.isNew = true, .step = InventoryStep::OneStep};

    InventoryForm form;
    for (size_t index = 0; index < std::size(kInventorySteps) && !form.step; ++index) {
        const size_t found = command.find(kInventorySteps[index]);
        if (found == command.npos)
            continue;
        form.step = static_cast<InventoryStep>(index);
        if (form.step == InventoryStep::Complete)
            form.path = QovStrTrim(std::string_view(command).substr(found + kInventorySteps[index].size()));
    }
    return form;
}

std::optional<std::string> BuildInventoryStatement(const InventoryForm& form) {
    if (!form.step)
        return std::nullopt;
    std::string command(kInventoryCommand);
    command.append("=").append(kInventorySteps[static_cast<size_t>(*form.step)]);
    if (form.step == InventoryStep::Complete) {
        const std::string_view path = QovStrTrim(form.path);
        if (path.empty())
            return std::nullopt;
        command.append(" ").append(path);
    }
    return UserCommand(command);
}

MessageForm ReadMessageForm(const CmdLine& statement) {
    const std::string command = TextOf(statement, SP_Source);
    MessageForm form;
    if (const size_t equals = command.find('='); equals != command.npos)
        form.path = QovStrTrim(std::string_view(command).substr(equals + 1));
    form.oneStep = form.path.empty();
    return form;
}

std::optional<std::string> BuildMessageStatement(const MessageForm& form) {
    const std::string path(QovStrTrim(form.path));
    if (path.empty())
        return std::nullopt;
    return UserCommand((form.oneStep ? "SHOWMSGONE=" : "SHOWMSG=") + path);
}

}  // namespace qov
