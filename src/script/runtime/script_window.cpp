// The window that owns a script and hands each of its events to the statement that is running.
#include <atomic>

#include "common/threads/thread.h"
#include "engine/app/window_messages.h"
#include "engine/util/text.h"
#include "engine/util/trace.h"
#include "script/language/password_scrambler.h"
#include "script/runtime/hidden_window.h"
#include "script/runtime/local_clock.h"
#include "script/runtime/log_file.h"
#include "script/runtime/script.h"

namespace qov {
namespace {

constexpr unsigned kTickMilliseconds = 1000;

void ScriptExecStatement(Script& script) {
    Trace(" QOV:KJ_SCRIPT_EVENT : %s", script.statement.c_str());
    Statement& statement = script.current;
    statement.malformed = CmdParserParse(script.parser, statement.text, statement.line) != CMDERR_NONE;
    if (statement.malformed) {
        const CmdParseError error = CmdParserGetError(script.parser);
        Trace(" QOV:parse error %X in column %u ", error.code, error.column);
        return ScriptPostUser(script, QovResult::SyntaxError);
    }

    switch (statement.Command()) {
    case SCMD_NONE: return ScriptPostUser(script, QovResult::Ok);
    case SCMD_CONNECT: return ScriptConnect(script);
    case SCMD_CONNECTEND: return ScriptConnectEnd(script);
    case SCMD_XCONNECT: return ScriptXConnect(script);
    case SCMD_XCONNECTEND: return ScriptXConnectEnd(script);
    case SCMD_SET: return ScriptSet(script);
    case SCMD_COPY:
    case SCMD_MOVE:
    case SCMD_SYNC:
    case SCMD_CLONE: return ScriptStartTransfer(script);
    case SCMD_WAIT: return ScriptWait(script);
    case SCMD_RUN: return ScriptRun(script);
    case SCMD_BROWSE: return ScriptBrowse(script);
    case SCMD_DEL: return ScriptDelete(script);
    case SCMD_LOGOFF: return ScriptSystemCommand(script, FTMSG_LOGOFF, FTMSG_LOGOFF_DONE);
    case SCMD_RESTART: return ScriptSystemCommand(script, FTMSG_RESTART, FTMSG_RESTART_DONE);
    case SCMD_POWEROFF: return ScriptSystemCommand(script, FTMSG_POWEROFF, FTMSG_POWEROFF_DONE);
    case SCMD_LOCKWORKSTATION: return ScriptSystemCommand(script, FTMSG_LOCK, FTMSG_LOCK_DONE);
    case SCMD_USERCMD: return ScriptUserCommand(script);
    default: return ScriptPostUser(script, QovResult::SyntaxError);
    }
}

void ScriptProcessReceive(Script& script, const CommMsg& message) {
    switch (message.code) {
    case FTMSG_STATUS: return script.log.ScriptLogRecord(message.As<StatusMsg>());
    case FTMSG_HELLO: return ScriptOnHello(script, message.As<FTHelloBody>());
    case FTMSG_OPEN: return ScriptOnOpenReply(script, message.As<OpenReply>());
    case FTMSG_RESULT: return ScriptOnSessionFailure(script, message.As<ResultMsg>());
    case FTMSG_JOB_STARTED: return ScriptOnJobResult(script, message.As<JobResult>());
    case FTMSG_CANCEL_WAIT: return ScriptExtendCancelWait(script, message.As<CancelWaitMsg>().seconds);
    case FTMSG_FILE_STATE: return ScriptOnQuestion(script, {message.As<ResultBlock>()});
    case FTMSG_QUESTION: {
        const auto question = message.As<QuestionMsg>();
        return ScriptOnQuestion(script, {question.result, question.existing});
    }
    default:
        if (message.code == FTMSG_NONE || message.code > FTMSG_USER_COMMAND_DONE)
            Trace("\r\n\r\n!!! UNKNOWN RECEIVE !!!\r\n\r\n");
        return ScriptOnReply(script, message);
    }
}

// The link has news.
void QVScriptP(Script& script) {
    Trace(" QOV:QVScriptP ");
    Trace(" QOV:ScriptProcessReceive ");
    script.link.Dispatch([&](const CommMsg& received) { ScriptProcessReceive(script, received); },
                         [&](uint32_t status) { ScriptOnLinkFailure(script, status); });
}

class ScriptWndProc final : public HiddenWindow {
public:
    Script script;

private:
    void OnInit() override {
        HiddenWindow::OnInit();
        KJThreadSetPriority(KJThreadPriority::Highest);
        script.scriptWindow = Window();
        ZWLSetTimer(Window(), kTickTimer, kTickMilliseconds);
        if (IsWatched())
            script.log.ShowIn(IDC_SCRIPT_LOG);
        script.log.ScriptLogRecord(LogRecord{.type = LogType::LogOpen});
    }

    // Only "SCRIPTEND" closes the window: until then its creator holds a pointer into it.
    void OnClose() override {
        if (!script.ending)
            return;
        if (script.questions.prompt)
            script.questions.prompt->Close();
        Close();
    }

    void OnDestroy() override {
        ZWLKillTimer(Window(), kTickTimer);
        if (script.current.awaiting != Awaiting::Nothing)
            ScriptPostUser(script, QovResult::Cancelled);
        ScriptCloseLink(script);
        script.log.ScriptLogRecord(LogRecord{.type = LogType::LogClose});
        const QovResult written = ScriptWriteLog(script.settings.log, script.log.Lines());
        if (script.onDestroyed)
            script.onDestroyed(written);
    }

    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case KJ_SCRIPT_EVENT:
            if (script.current.cancel != CancelState::None)
                ScriptCheckCancel(script);
            else if (script.current.awaiting == Awaiting::Start)
                ScriptExecStatement(script);
            break;
        case KJ_COMM_EVENT: QVScriptP(script); break;
        case KJ_GUEST_POST: ScriptOnGuestPost(script, wParam, lParam); break;
        case KJ_JOB_DONE:
            if (script.current.awaiting == Awaiting::LocalJob)
                ScriptPostUser(script, QovResult{wParam}, static_cast<uint32_t>(lParam));
            break;
        }
    }

    void OnTimer(int timer) override {
        if (timer >= kFirstRetryTimer && timer < kFirstRetryTimer + static_cast<int>(kMaxScriptHosts))
            return ScriptEndRetryPause(script, static_cast<size_t>(timer - kFirstRetryTimer));
        const Statement& statement = script.current;
        if (statement.awaiting == Awaiting::Deadline && LocalNow() >= statement.deadline)
            ScriptPostUser(script, QovResult::Ok);
        if (statement.awaiting == Awaiting::Retry && LocalNow() >= statement.deadline)
            ScriptConnectByName(script);
        ScriptCountCancelDown(script);
        if (script.observer)
            script.observer->OnTick();
    }
};

void EndScript(Script& script) {
    script.ending = true;
    script.onStatementEnd = nullptr;
    script.observer = nullptr;
    script.promptOwner = nullptr;
    PostMessageA(script.scriptWindow, WM_CLOSE, 0, 0);
}

QovResult QueueStatement(Script& script, std::string_view text) {
    if (script.current.awaiting != Awaiting::Nothing)
        return QovResult::ScriptBusy;
    if (text.size() > kMaxStatementLength)
        return QovResult::SyntaxError;

    script.current = {.awaiting = Awaiting::Start, .text = std::string(text)};
    script.statement = ScriptMaskPassword(text);
    script.browseResult.reset();
    script.status = kStatementRunning;
    script.exError = 0;
    PostMessageA(script.scriptWindow, KJ_SCRIPT_EVENT, 0, 0);
    return QovResult::Ok;
}

}  // namespace

ScriptContext* ScriptCreate(ScriptFlags flags) {
    static std::atomic<uint32_t> count = 0;
    auto window = std::make_unique<ScriptWndProc>();
    Script* script = &window->script;
    script->callerFlags = flags;
    script->number = ++count;
    return Dialog::OpenModeless(std::move(window), nullptr, ZWL_DLG_NOESC) ? script : nullptr;
}

QovResult ScriptSendCommand(ScriptContext* context, std::string_view statement) {
    if (!context)
        return QovResult::ScriptNotInitialized;
    Script& script = static_cast<Script&>(*context);
    statement = QovStrTrim(statement);

    const std::string_view word = QovStrFirstWord(statement);
    if (EqualsIgnoringCase(word, "SCRIPTEND")) {
        EndScript(script);
        return QovResult::Ok;
    }
    if (EqualsIgnoringCase(word, "CANCEL")) {
        ScriptRequestCancel(script);
        return script.current.awaiting == Awaiting::Nothing ? QovResult::InvalidCommand : QovResult::Ok;
    }
    return QueueStatement(script, statement);
}

std::optional<uint32_t> ScriptMessageCount(const ScriptContext& context) {
    const WindowLink& link = static_cast<const Script&>(context).link;
    return link.IsOpen() ? std::optional(link.MessageCount()) : std::nullopt;
}

}  // namespace qov
