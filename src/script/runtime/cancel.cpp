#include "common/basics/strings.h"
#include "engine/app/window_messages.h"
#include "script/runtime/script.h"

namespace qov {
namespace {

void ShowCancelNotice(const Script& script) {
    const unsigned long seconds = script.current.cancelCountdown;
    if (script.observer) {
        script.observer->OnNotice(seconds == 0 ? "Canceling transfer, please wait."
                                               : Format("Canceling transfer, please wait %lu seconds.", seconds));
    }
}

// The statement then ends with the answers of the sessions.
void SendCancel(Script& script, FTMsgCode code, size_t hostCount) {
    ShowCancelNotice(script);
    script.current.cancel = CancelState::Sent;
    for (size_t host = 0; host < hostCount; ++host)
        script.link.Send(code, SlotMsg{script.hosts[host].sessionId});
}

}  // namespace

void ScriptRequestCancel(Script& script) {
    if (script.current.awaiting == Awaiting::Nothing || script.current.cancel != CancelState::None)
        return;
    script.current.cancel = CancelState::Requested;
    PostMessageA(script.scriptWindow, KJ_SCRIPT_EVENT, 0, 0);
}

void ScriptCheckCancel(Script& script) {
    const Statement& statement = script.current;
    if (statement.cancel != CancelState::Requested)
        return;

    switch (statement.awaiting) {
    case Awaiting::Hello: ScriptCloseLink(script); return ScriptPostUser(script, QovResult::Cancelled);
    case Awaiting::OpenReply: ScriptAbandonOpen(script); return ScriptPostUser(script, QovResult::Cancelled);
    case Awaiting::LocalJob: ShowCancelNotice(script); return ScriptPostUser(script, QovResult::Cancelled);
    case Awaiting::Start:
    case Awaiting::Retry:
    case Awaiting::Deadline: return ScriptPostUser(script, QovResult::Cancelled);
    case Awaiting::Jobs:
        if (script.questions.prompt)
            script.questions.prompt->Close();
        return SendCancel(script, FTMSG_CANCEL, script.hostCount);
    case Awaiting::Reply:
        if (statement.replyCode == FTMSG_RUN_DONE)
            SendCancel(script, FTMSG_RUN_CANCEL, 1);
        if (statement.replyCode == FTMSG_DEL_DONE)
            SendCancel(script, FTMSG_DEL_WAIT, 1);
        return;
    default: return;  // the application's connect or hang-up runs to its answer, which sees the request
    }
}

void ScriptExtendCancelWait(Script& script, uint32_t seconds) {
    if (script.current.cancel != CancelState::Sent || seconds <= script.current.cancelCountdown)
        return;
    script.current.cancelCountdown = seconds;
    ShowCancelNotice(script);
}

void ScriptCountCancelDown(Script& script) {
    if (script.current.cancelCountdown == 0)
        return;
    --script.current.cancelCountdown;
    ShowCancelNotice(script);
}

}  // namespace qov
