// A run that the user watches in the transfer status sheet.
#pragma once

#include <windows.h>

#include <cstdint>
#include <variant>

#include "engine/log/result.h"
#include "status/pane_observer.h"
#include "status/run_request.h"

namespace qov {

struct ScriptContext;

enum class SessionState { Idle = 0, Prepared = 1, Running = 2, AllPosted = 3, Ended = 4 };

// What was counted before the run, on one side.
struct RunTotals {
    uint32_t files = 0;
    uint64_t bytes = 0;
};

// It must outlive TransferStatusSheet, even when the owner window does not.
struct QvSession {
    QvSession() = default;
    QvSession(const QvSession&) = delete;
    QvSession& operator=(const QvSession&) = delete;
    // Ends a script that was kept.
    ~QvSession();

    bool IsUnderWay() const { return state != SessionState::Idle && state != SessionState::Ended; }

    // For the owner to set before each run.
    std::variant<TransferRequest, ScriptRequest> request;
    HWND owner = nullptr;
    PaneObserver* panes = nullptr;
    RunTotals source;
    RunTotals target;
    bool closeOnFinish = false;
    bool endSession = false;  // Afterwards: as the user left the check box.
    bool topMost = false;

    // For the owner to read.
    SessionState state = SessionState::Idle;
    QovResult result = QovResult::Ok;  // Of the statement that ended the run.
    uint32_t exResult = 0;
    bool unloadGuest = false;  // The script said so.
    HWND sheet = nullptr;      // While it is open. No other run may be started meanwhile.
    // The file manager's stays connected for its next operation. See ScriptMessageCount.
    ScriptContext* script = nullptr;

    bool closing = false;  // Since SessClose.
};

// Runs the request, modally. ZWL_IDOK or ZWL_IDCANCEL by the button that closed the sheet, which says nothing about
// the run: see `result`. Negative when the sheet could not be shown.
int TransferStatusSheet(QvSession& session);

// Presses the sheet's Cancel button.
void SessCancel(const QvSession& session);

// For a window that is closing: ends the script at once, and lets an open sheet close.
void SessClose(QvSession& session);

}  // namespace qov
