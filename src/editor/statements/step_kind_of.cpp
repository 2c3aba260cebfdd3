#include "editor/statements/step_kind_of.h"

#include "editor/statements/statement_text.h"
#include "script/language/cmd_parser.h"

namespace qov {
namespace {

// Only the command's name counts: a message file may well be called INVENTORY.TXT.
ScriptStepKind UserCommandKind(std::string_view command) {
    const std::string_view name = command.substr(0, command.find('='));
    if (name.find("INVENTORY") != name.npos)
        return ScriptStepKind::Inventory;
    return name.find("SHOWMSG") != name.npos ? ScriptStepKind::Message : ScriptStepKind::UserCommand;
}

}  // namespace

ScriptStepKind StepKindOf(std::string_view statement) {
    const auto line = ScriptParseStatement(statement);
    if (!line)
        return ScriptStepKind::UserCommand;  // kept as it was written, for the user to mend or delete
    switch (CmdLineGetCommandId(*line)) {
    case SCMD_COPY: return ScriptStepKind::Copy;
    case SCMD_CLONE: return ScriptStepKind::Clone;
    case SCMD_SYNC: return ScriptStepKind::Sync;
    case SCMD_MOVE: return ScriptStepKind::Move;
    case SCMD_CONNECT: return ScriptStepKind::Connect;
    case SCMD_SET: return ScriptStepKind::Set;
    case SCMD_WAIT: return ScriptStepKind::Wait;
    case SCMD_RUN: return ScriptStepKind::Run;
    case SCMD_DEL: return ScriptStepKind::Delete;
    case SCMD_LOGOFF: return ScriptStepKind::Logoff;
    case SCMD_RESTART: return ScriptStepKind::Restart;
    case SCMD_POWEROFF: return ScriptStepKind::PowerOff;
    case SCMD_LOCKWORKSTATION: return ScriptStepKind::Lock;
    case SCMD_USERCMD: return UserCommandKind(TextOf(*line, SP_Source));
    // Statements that have no dialog; they are run as they stand. A GLOBAL line is no SET line: the Global Settings
    // sheet neither shows nor writes it.
    case SCMD_GLOBAL:
    case SCMD_XCONNECT:
    case SCMD_XCONNECTEND:
    case SCMD_BROWSE:
    case SCMD_INVENTORY: return ScriptStepKind::UserCommand;
    default: return ScriptStepKind::Placeholder;
    }
}

}  // namespace qov
