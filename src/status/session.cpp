#include "status/session.h"

#include <prsht.h>

#include "common/basics/strings.h"
#include "dialogs/message_dialog.h"
#include "engine/app/module_state.h"
#include "engine/app/options.h"
#include "engine/app/window_messages.h"
#include "engine/util/date_time.h"
#include "status/resource_ids.h"
#include "status/sheet/pane_updates.h"
#include "status/sheet/progress_page.h"
#include "status/sheet/sheet_frame.h"
#include "status/statements/step_walker.h"
#include "status/statements/transfer_lines.h"

namespace qov {
namespace {

constexpr int kRestartTimer = 0;
constexpr unsigned kRestartMilliseconds = 500;
constexpr int kDisplayTimer = 1;
constexpr unsigned kDisplayMilliseconds = 100;
constexpr int kPaneTimer = 2;
constexpr unsigned kPaneMilliseconds = 500;

void EndScript(QvSession& session) {
    if (session.script)
        ScriptSendCommand(std::exchange(session.script, nullptr), "SCRIPTEND");
}

ScriptFlags FlagsFor(const TransferRequest* transfer) {
    if (!transfer)
        return {ScriptFlag::Editor, ScriptFlag::NoPrompts};
    return transfer->localMode ? ScriptFlags{ScriptFlag::KeepSettings, ScriptFlag::Local} : ScriptFlag::KeepSettings;
}

// One run, from the opening of its sheet to the closing. It posts a statement whenever the last one has ended.
class SessionRun final : SheetListener, ScriptObserver {
public:
    explicit SessionRun(QvSession& session)
        : session_(session),
          transfer_(std::get_if<TransferRequest>(&session.request)),
          history_(IDD_STATUS_HISTORY, IDC_STATUS_HISTORY, !transfer_, *this) {}

    int ShowSheet() {
        SheetLayout layout{"File Manager - Transfer Status", session_.owner, {&progress_, &history_}, true};
        if (transfer_)
            layout.pages.push_back(&sessionHistory_);
        const int answer = RunPropertySheet(layout);
        if (answer < 0)
            session_.result = QovResult::InternalError;
        return answer < 0 ? answer : answer == IDOK ? ZWL_IDOK : ZWL_IDCANCEL;
    }

private:
    void SessStart();
    void SessBindScript();
    void SessOnScriptEnd() { progress_.Post(KJ_SCRIPT_EVENT); }
    void SessNextStep(RunResult last);
    void SessEnd(RunResult outcome);
    void ReportFailure(QovResult result);
    void ReleaseScript();
    void UpdatePanes();

    void OnSheetReady() override { SessStart(); }
    void OnSheetMessage(UINT message) override;
    void OnSheetTimer(int timer) override;
    void OnSheetDestroyed() override;
    bool MayClose() const override { return session_.state == SessionState::Ended || session_.closing; }
    void OnCancelRequest() override;

    void OnRecord(const LogRecord& record, std::optional<size_t> host) override;
    void OnLogged(const LogRecord& record, std::string_view line) override;
    void OnReplayed(const LogRecord& record, std::string_view line) override { sessionHistory_.Add(record, line); }
    void OnTick() override { progress_.StatusRefresh(*session_.script); }
    void OnNotice(std::string_view text) override { progress_.ShowCommand(text); }
    void OnApplicationAnswered() override { SetForegroundWindow(session_.sheet); }
    void OnReconnected() override { progress_.StatusResetTotal(); }

    QvSession& session_;
    const TransferRequest* transfer_;  // Null in a script editor's run.
    std::optional<TransferLines> lines_;
    std::optional<StepWalker> walker_;
    bool awaitingStatement_ = false;
    bool cancelled_ = false;

    SheetFrame frame_;
    PaneUpdates paneUpdates_;
    ProgressPage progress_{*this};
    HistoryPage history_;
    HistoryPage sessionHistory_{IDD_STATUS_SESSION_HISTORY, IDC_STATUS_SESSION_HISTORY, true, *this};
};

void SessionRun::SessStart() {
    session_.sheet = progress_.Sheet();
    session_.state = SessionState::Running;
    frame_.ShowRunning(session_.sheet, session_.owner, session_.topMost);
    progress_.SetChecked(IDC_STATUS_END_SESSION, session_.endSession);
    progress_.Enable(IDC_STATUS_END_SESSION, transfer_ != nullptr);
    ZWLSetTimer(progress_.Window(), kDisplayTimer, kDisplayMilliseconds);
    ZWLSetTimer(progress_.Window(), kPaneTimer, kPaneMilliseconds);

    // The connection of a kept script may have broken since.
    if (session_.script && session_.script->hostCount == 0)
        EndScript(session_);
    const bool connected = session_.script != nullptr;
    if (!connected && !(session_.script = ScriptCreate(FlagsFor(transfer_)))) {
        ShowMessageDialog(session_.sheet, "Could not allocate new script.");
        return SessEnd({QovResult::ScriptNotInitialized});
    }

    if (transfer_)
        lines_.emplace(*transfer_, Options(), TransferLines::Setting{connected, InitBlock().restrictedMode != 0});
    else
        walker_.emplace(std::get<ScriptRequest>(session_.request));
    SessBindScript();
    SessNextStep({});
}

void SessionRun::SessBindScript() {
    ScriptContext& script = *session_.script;
    script.onStatementEnd = [this] { SessOnScriptEnd(); };
    script.observer = this;
    script.promptOwner = session_.sheet;
    script.logTreePending = transfer_ != nullptr;

    const auto fresh = [now = QovTime()](RunTotals expected) {
        return ScriptHostStats{.filesTotal = expected.files, .totalSize = expected.bytes, .runStart = now};
    };
    script.stats = {fresh(session_.source), fresh(session_.target)};
}

void SessionRun::SessNextStep(RunResult last) {
    while (session_.script) {
        const RunStep step =
            lines_ ? lines_->SessNextLine(last, cancelled_) : walker_->SessRunScriptSteps(last, cancelled_);
        if (step.kind == RunStep::Kind::Pause)
            return ZWLSetTimer(progress_.Window(), kRestartTimer, kRestartMilliseconds);
        if (step.kind == RunStep::Kind::End) {
            if (transfer_ && step.outcome.Failed())
                ReportFailure(step.outcome.result);
            return SessEnd(step.outcome);
        }

        if (lines_ && lines_->AllPosted())
            session_.state = SessionState::AllPosted;
        if (walker_ && std::exchange(session_.unloadGuest, walker_->UnloadGuest()) != walker_->UnloadGuest())
            progress_.SetChecked(IDC_STATUS_END_SESSION, session_.unloadGuest);

        last = {ScriptSendCommand(session_.script, step.statement)};
        awaitingStatement_ = !last.Failed();
        if (awaitingStatement_)
            return;
    }
}

// A failure is shown even when the sheet is to close by itself: it would otherwise look like success.
void SessionRun::ReportFailure(QovResult result) {
    if (result != QovResult::Cancelled) {
        ShowErrorBox(session_.sheet, Format("%s : %s.", "Script Error", QovErrorFind(result).text));
    } else if (!session_.closeOnFinish) {
        progress_.ShowCommand("Transfer ended.");
        ShowErrorBox(session_.sheet, "Transfer cancelled");
    }
}

void SessionRun::ReleaseScript() {
    ScriptContext* script = session_.script;
    if (script && transfer_ && script->hostCount != 0 && !awaitingStatement_) {
        script->onStatementEnd = nullptr;
        script->observer = nullptr;
        script->promptOwner = nullptr;
    } else {
        EndScript(session_);
    }
}

void SessionRun::UpdatePanes() {
    if (session_.panes && !session_.closing)
        paneUpdates_.Flush(*session_.panes);
}

void SessionRun::SessEnd(RunResult outcome) {
    session_.result = outcome.result;
    session_.exResult = outcome.exResult;
    if (session_.script)
        progress_.ShowCommand("Transfer ended.");
    ReleaseScript();

    if (outcome.result != QovResult::Cancelled) {
        progress_.ShowCompleted();
        session_.endSession = progress_.IsChecked(IDC_STATUS_END_SESSION);
        session_.closeOnFinish |= session_.endSession;
    }
    session_.state = SessionState::Ended;
    frame_.ShowEnded();
    progress_.Flush();
    UpdatePanes();
    if (session_.closeOnFinish || outcome.result == QovResult::CommError)
        SessCancel(session_);
}

void SessionRun::OnSheetMessage(UINT message) {
    const ScriptContext* script = session_.script;
    if (message == KJ_SCRIPT_EVENT && script && script->status != kStatementRunning &&
        std::exchange(awaitingStatement_, false))
        SessNextStep({script->status, script->exError});
}

void SessionRun::OnSheetTimer(int timer) {
    if (timer == kRestartTimer) {
        ZWLKillTimer(progress_.Window(), kRestartTimer);
        SessNextStep({});
    } else if (timer == kPaneTimer) {
        UpdatePanes();
    } else {
        progress_.Flush();
        frame_.FollowMinimizing();
    }
}

// Before the end of the run only when the owner has closed.
void SessionRun::OnSheetDestroyed() {
    session_.sheet = nullptr;
    if (std::exchange(session_.state, SessionState::Ended) != SessionState::Ended) {
        session_.result = QovResult::Cancelled;
        EndScript(session_);
    }
}

void SessionRun::OnCancelRequest() {
    cancelled_ = true;
    ScriptSendCommand(session_.script, "Cancel");
}

void SessionRun::OnRecord(const LogRecord& record, std::optional<size_t> host) {
    ScriptContext& script = *session_.script;
    if (!host)
        return progress_.StatusOnCommand(script, record);
    paneUpdates_.Note(script, record, *host);
    progress_.StatusOnEvent(script, record, *host);
}

void SessionRun::OnLogged(const LogRecord& record, std::string_view line) {
    history_.Add(record, line);
    sessionHistory_.Add(record, line);
}

}  // namespace

QvSession::~QvSession() {
    EndScript(*this);
}

int TransferStatusSheet(QvSession& session) {
    session.state = SessionState::Prepared;
    session.result = QovResult::Ok;
    session.exResult = 0;
    session.unloadGuest = false;

    const auto* transfer = std::get_if<TransferRequest>(&session.request);
    int answer = ZWL_IDCANCEL;
    if (const auto unsafe = transfer ? FindUnsafeName(*transfer) : std::nullopt) {
        ShowErrorBox(session.owner, "This name cannot be transferred : " + *unsafe);
        session.result = QovResult::SyntaxError;
        session.endSession = false;
    } else {
        answer = SessionRun(session).ShowSheet();
    }
    session.state = SessionState::Ended;
    return answer;
}

void SessCancel(const QvSession& session) {
    ZWLPostItemMessage(session.sheet, kSelf, PSM_PRESSBUTTON, PSBTN_CANCEL);
}

void SessClose(QvSession& session) {
    EndScript(session);
    session.closing = session.sheet != nullptr;
    SessCancel(session);
}

}  // namespace qov
