#include <algorithm>

#include "common/basics/fixed_text.h"
#include "common/memory/memory.h"
#include "engine/app/posters.h"
#include "engine/files/file.h"
#include "engine/util/path.h"
#include "engine/util/trace.h"
#include "qov/browse.h"
#include "script/runtime/local_clock.h"
#include "script/runtime/script.h"
#include "script/runtime/transfer_plan.h"

namespace qov {
namespace {

constexpr std::chrono::seconds kRetryPause{15};
constexpr uint32_t kNoMoreAttempts = RetryCount(ErrorPolicy::RetryNineTimes) + 1;

bool HasStarted(const Statement& statement) {
    return statement.awaiting != Awaiting::Nothing && statement.awaiting != Awaiting::Start;
}

void LogCall(Script& script) {
    script.log.ScriptLogRecord(LogRecord{.type = LogType::Call, .text = script.connection.statement});
}

void LogCallEnd(Script& script, Outcome outcome) {
    script.log.ScriptLogRecord(
        LogRecord{.type = LogType::CallEnd, .error = outcome.result, .exError = outcome.exError});
}

// Whether the application was told, and so will answer with QOV_POST_FINISHED.
bool HangUp(Script& script) {
    if (script.hostCount == 0)
        return false;
    script.link.Send(FTMSG_HANGUP);
    for (size_t host = 0; host < kMaxScriptHosts; ++host)
        script.formerSessions[host] = std::exchange(script.hosts[host], {}).sessionId;
    script.hostCount = 0;

    const ScriptConnection::Notice notice = std::exchange(script.connection.hangUpNotice, {});
    return notice.window && PostMessageA(notice.window, notice.message, notice.wParam, notice.lParam);
}

void OpenLink(Script& script, std::string_view address) {
    script.settings.block = script.settings.script;
    script.current.awaiting = Awaiting::Hello;
    script.link.Open(script.scriptWindow, 0, {.address = address, .kind = SessionKind::CommandManager});
}

// Ends the statement whose call has ended, or sets the time to call again.
void FinishCall(Script& script) {
    Statement& statement = script.current;
    const Outcome outcome = statement.pending;
    ScriptEndRecord(script, outcome);
    LogCallEnd(script, outcome);

    if (statement.Command() == SCMD_CONNECTEND)
        return ScriptPostUser(script, QovResult::Ok);
    if (statement.cancel != CancelState::None)
        return ScriptPostUser(script, QovResult::Cancelled);

    const uint32_t retries = RetryCount(script.settings.current.onComError);
    if (outcome.result != QovResult::CommError || retries == 0 || script.connection.attempts > retries)
        return ScriptPostUser(script, outcome);
    statement.deadline = LocalNow() + kRetryPause;
    statement.awaiting = Awaiting::Retry;
}

void EndCall(Script& script, Outcome outcome) {
    script.current.pending = outcome;
    if (HangUp(script))
        script.current.awaiting = Awaiting::FinishAnswer;
    else
        FinishCall(script);
}

bool CanOpen(std::string_view name) {
    const auto path = QovExpandEnv(name);
    File file;
    return path && KJFileOpenShared(*path, file, FileAccess::Read, kOwnIdentity) == ERROR_SUCCESS;
}

void ConnectHost(Script& script) {
    const CmdLine& line = script.current.line;
    auto target = ReadConnectTarget(line);
    if (!target)
        return ScriptPostUser(script, QovResult::SyntaxError);

    ScriptSettings& settings = script.settings;
    settings.host = settings.block;
    ApplySettings(line, settings.host);
    settings.current = settings.host;
    ScriptConnection& connection = script.connection;
    connection = {.target = std::move(*target), .line = line, .statement = script.statement};

    if (IsDirectAddress(connection.target.host)) {
        LogCall(script);
        connection.address = connection.target.host;
        ScriptOpenSession(script, settings.current.encryption1);
    } else if (connection.target.mode == ConnectMode::Phonebook && !CanOpen(connection.target.host)) {
        LogCall(script);
        connection.attempts = kNoMoreAttempts;
        EndCall(script, {QovResult::CommError, ERROR_FILE_NOT_FOUND});
    } else {
        ScriptConnectByName(script);
    }
}

bool AskApplication(const ConnectTarget& target, HWND window) {
    if (target.profile.empty()) {
        const auto text = QovExpandEnv(target.host);
        return text && PostUserConnectText(*text, window);
    }
    return PostUserConnect({target.profile, target.host, target.gateway, target.loginName, target.loginPassword,
                            target.loginDomain, target.loginCredentials},
                           window);
}

void OnConnectAnswer(Script& script, const QovBrowseParams* answer, uint8_t error) {
    ScriptConnection& connection = script.connection;
    ++connection.attempts;
    if (error != 0 || !answer)
        return EndCall(script, {QovResult::CommError, error});
    if (script.current.cancel != CancelState::None)
        return EndCall(script, {QovResult::Cancelled});

    connection.address = FieldText(std::span(answer->remoteAddress).first(OpenRequest::kAddressSize - 1));
    connection.hangUpNotice = {answer->notifyWindow, answer->notifyMessage, answer->notifyWParam,
                               static_cast<LPARAM>(answer->notifyLParam)};
    if (connection.attempts > 1 && script.observer)
        script.observer->OnReconnected();

    // The application describes the connection, except where the CONNECT itself does.
    for (TransferSettings* settings : {&script.settings.host, &script.settings.current}) {
        settings->compression = QovTransferModeMap(answer->remoteCompression);
        settings->encryption1 = answer->encryption1;
        settings->encryption2 = answer->encryption2;
        ApplyLinkSettings(connection.line, *settings);
    }
    ScriptOpenSession(script, script.settings.current.encryption1);
}

void OnHangUpRequest(Script& script, uint8_t error) {
    if (error != 0 && !script.callerFlags.has(ScriptFlag::KeepSettings))
        return Trace(" Skipping Hangup Now message, we are running in script mode and this is a communication error ");
    ScriptRequestCancel(script);
}

}  // namespace

void ScriptConnect(Script& script) {
    if (!script.link.IsOpen())
        OpenLink(script, kLocalAddress);
    else if (script.hostCount != 0)
        ScriptPostUser(script, QovResult::LinkState);
    else
        ConnectHost(script);
}

void ScriptConnectEnd(Script& script) {
    // Without a Host there is no call to end: one that broke has had its end record already.
    if (script.hostCount == 0)
        return ScriptPostUser(script, QovResult::Ok);
    EndCall(script, {});
}

void ScriptXConnect(Script& script) {
    const auto address = CmdLineGetString(script.current.line, SP_Host1, OpenRequest::kAddressSize - 1);
    if (address->empty())
        return ScriptPostUser(script, QovResult::SyntaxError);
    ScriptCloseLink(script);
    OpenLink(script, *address);
}

void ScriptXConnectEnd(Script& script) {
    ScriptCloseLink(script);
    ScriptPostUser(script, QovResult::Ok);
}

void ScriptConnectByName(Script& script) {
    LogCall(script);
    script.current.awaiting = Awaiting::ConnectAnswer;
    if (!AskApplication(script.connection.target, script.scriptWindow))
        ScriptPostUser(script, QovResult::ConnectNotTaken);
}

void ScriptOpenSession(Script& script, uint32_t encryption) {
    script.current.awaiting = Awaiting::OpenReply;
    script.link.Send(
        OpenRequest{script.connection.address, script.number, script.settings.current.compression, encryption});
}

// The command manager's call to the Host is broken off with the whole link, which ends every slot that it holds for
// this script: a Host that answers after all then reaches no one, and its answer cannot be taken for a later call's.
void ScriptAbandonOpen(Script& script) {
    LogCallEnd(script, {QovResult::Cancelled});
    ScriptCloseLink(script);
}

void ScriptCloseLink(Script& script) {
    if (!script.link.IsOpen())
        return;
    HangUp(script);
    script.log.ScriptLogRecord(LogRecord{.type = LogType::ConnectEnd});
    script.link.Close();
    script.formerSessions = {};
}

void ScriptOnHello(Script& script, const FTHelloBody& hello) {
    if (script.current.awaiting != Awaiting::Hello)
        return;
    if (script.current.cancel != CancelState::None)
        return ScriptCheckCancel(script);
    if (hello.kind != SessionKind::CommandManager) {
        ScriptCloseLink(script);
        return ScriptPostUser(script, QovResult::NotCommandManager);
    }

    script.managerHello = hello;
    if (script.current.Command() == SCMD_XCONNECT)
        return ScriptPostUser(script, QovResult::Ok);
    script.log.ScriptLogRecord(LogRecord{.type = LogType::Connect, .text = "Internal connect"});
    ConnectHost(script);
}

void ScriptOnOpenReply(Script& script, const OpenReply& reply) {
    const Statement& statement = script.current;
    if (statement.awaiting != Awaiting::OpenReply || script.hostCount == kMaxScriptHosts)
        return;
    script.hosts[script.hostCount++] = {.sessionId = reply.slotId, .hello = reply.hello};

    if (statement.Command() == SCMD_CONNECT)
        ScriptPostUser(script, QovResult::Ok);
    else if (statement.cancel != CancelState::None)
        ScriptPostUser(script, QovResult::Cancelled);
    else if (IsTransfer(statement.Command()))
        ScriptStartTransfer(script);
    else  // it may or may not have been done before the connection broke, and doing it twice could do harm
        ScriptPostUser(script, statement.pending);
}

void ScriptOnSessionFailure(Script& script, const ResultMsg& failure) {
    const auto& former = script.formerSessions;
    const bool isFormer = failure.slotId != 0 && std::count(former.begin(), former.end(), failure.slotId) != 0;
    const bool isOpening = script.current.awaiting == Awaiting::OpenReply && !isFormer;
    if (!isOpening && !ScriptFindHost(script, failure.slotId))
        return;

    const Outcome outcome{failure.result == QovResult::Ok ? QovResult::CommError : failure.result, failure.extended};
    if (HasStarted(script.current))
        return EndCall(script, outcome);
    HangUp(script);
    LogCallEnd(script, outcome);
}

void ScriptOnLinkFailure(Script& script, uint32_t transportStatus) {
    const Outcome outcome{QovResult::CommError, transportStatus};
    const bool endsStatement = HasStarted(script.current);
    if (endsStatement) {
        PostUserPeerInfo(script.link.Peer(), script.link.Connection());
        ScriptEndRecord(script, outcome);
    }
    if (script.hostCount != 0)
        LogCallEnd(script, outcome);
    ScriptCloseLink(script);
    if (endsStatement)
        ScriptPostUser(script, outcome);
}

void ScriptOnGuestPost(Script& script, WPARAM wParam, LPARAM lParam) {
    Trace(" QOV:KJ_GUEST_POST finished  mp1 : %X  mp2 : %lX ", wParam, lParam);
    const uint8_t kind = HIBYTE(wParam);
    const uint8_t error = LOBYTE(wParam);
    if (kind == QOV_POST_HANG_UP)
        return OnHangUpRequest(script, error);

    if (script.observer)
        script.observer->OnApplicationAnswered();
    if (kind == QOV_POST_CONNECTED) {
        const QovPtr<QovBrowseParams> answer(reinterpret_cast<QovBrowseParams*>(lParam));
        if (script.current.awaiting == Awaiting::ConnectAnswer)
            OnConnectAnswer(script, answer.get(), error);
    } else if (kind == QOV_POST_FINISHED && script.current.awaiting == Awaiting::FinishAnswer) {
        FinishCall(script);
    }
}

}  // namespace qov
