#include "engine/app/posters.h"
#include "engine/util/trace.h"
#include "script/runtime/script.h"
#include "script/runtime/transfer_plan.h"

namespace qov {
namespace {

enum class EndText { Statement, None };

// A statement that ends without having started writes its start record, with the result.
struct RecordTypes {
    ScriptCommandId command;
    LogType start;
    LogType end = LogType::Unknown;
    EndText endText = EndText::Statement;
};

constexpr RecordTypes kMalformed = {SCMD_NONE, LogType::SyntaxError};
constexpr RecordTypes kRecordTypes[] = {
    {SCMD_SET, LogType::Set},
    {SCMD_XCONNECT, LogType::Connect},
    {SCMD_XCONNECTEND, LogType::ConnectEnd},
    {SCMD_WAIT, LogType::Wait, LogType::WaitEnd},
    {SCMD_RUN, LogType::Run, LogType::RunEnd},
    {SCMD_COPY, LogType::Copy, LogType::CopyEnd},
    {SCMD_MOVE, LogType::Move, LogType::MoveEnd},
    {SCMD_SYNC, LogType::Sync, LogType::SyncEnd},
    {SCMD_CLONE, LogType::Clone, LogType::CloneEnd},
    {SCMD_DEL, LogType::Delete, LogType::DeleteEnd},
    {SCMD_LOGOFF, LogType::Logoff, LogType::LogoffEnd, EndText::None},
    {SCMD_RESTART, LogType::Restart, LogType::RestartEnd, EndText::None},
    {SCMD_POWEROFF, LogType::PowerOff, LogType::PowerOffEnd, EndText::None},
    {SCMD_LOCKWORKSTATION, LogType::Lock, LogType::LockEnd, EndText::None},
    {SCMD_USERCMD, LogType::UserCommand, LogType::UserCommandEnd, EndText::None},
};

// Null for a statement that writes no records, or only its own.
const RecordTypes* RecordTypesOf(const Statement& statement) {
    if (statement.malformed)
        return &kMalformed;
    for (const RecordTypes& types : kRecordTypes) {
        if (types.command == statement.Command())
            return &types;
    }
    return nullptr;
}

std::string RecordText(const Script& script) {
    if (!IsTransfer(script.current.Command()))
        return script.statement;
    return ScriptRecordSides(script.statement, script.settings.current.transferFlags, script.callerFlags);
}

}  // namespace

void ScriptStartRecord(Script& script) {
    script.current.records = RecordState::Started;
    script.log.ScriptLogRecord(LogRecord{.type = RecordTypesOf(script.current)->start, .text = RecordText(script)});
}

void ScriptEndRecord(Script& script, Outcome outcome) {
    const RecordTypes* types = RecordTypesOf(script.current);
    const RecordState before = std::exchange(script.current.records, RecordState::Ended);
    if (!types || before == RecordState::Ended)
        return;

    const bool started = before == RecordState::Started;
    script.log.ScriptLogRecord(LogRecord{.type = started ? types->end : types->start,
                                         .error = outcome.result,
                                         .exError = outcome.exError,
                                         .text = started && types->endText == EndText::None ? "" : RecordText(script)});
}

void ScriptPostUser(Script& script, Outcome outcome) {
    outcome = script.current.deferred.value_or(outcome);
    if (outcome.result == kStatementRunning)  // A Host may answer with any number.
        outcome.result = QovResult::InternalError;
    Trace(" QOV:ScriptPostUser   Command : %s Retcode : %i  pScript->ExError : %i ", script.statement.c_str(),
          static_cast<int>(outcome.result), static_cast<int>(outcome.exError));
    if (outcome.result == QovResult::CommError && script.link.IsOpen())
        PostUserPeerInfo(script.link.Peer(), script.link.Connection());

    script.runJob.Stop();
    script.deleteJob.Stop();
    ScriptEndRecord(script, outcome);
    script.current = {};
    script.exError = outcome.exError;
    script.status = outcome.result;

    // A copy, because the callback may end the script, which clears it.
    if (const auto onEnd = script.onStatementEnd)
        onEnd();
}

}  // namespace qov
