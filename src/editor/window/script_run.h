// Running the editor's script in the transfer status sheet.
#pragma once

#include <windows.h>

#include <string>

#include "editor/document/script_document.h"
#include "engine/log/result.h"

namespace qov {

struct RunOutcome {
    QovResult result = QovResult::Ok;
    uint32_t extended = 0;
};

// The line for the editor's message list.
std::string RunOutcomeText(const RunOutcome& outcome);

struct QvSession;

class ScriptRun {
public:
    // Returns when the sheet has closed. Every run starts afresh.
    RunOutcome Run(HWND editor, const ScriptDocument& document, const std::string& scriptName);

    // During a run; otherwise null, and nothing to cancel.
    HWND Sheet() const;
    void Cancel() const;

    // Whether the latest run asked for the application to end.
    bool UnloadGuest() const { return unloadGuest_; }

private:
    QvSession* session_ = nullptr;
    bool unloadGuest_ = false;
};

}  // namespace qov
