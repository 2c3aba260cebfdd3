// Log records as a tree, grouped by log, call and statement, with one line for each file.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "engine/log/log_record.h"

namespace qov {

// What the builder remembers between the records of one tree. Start each run or file with a fresh one.
struct HistState {
    // With nodes for logs, calls and "Global Settings", and the time on calls and statements.
    bool full = false;

    // The open nodes.
    HTREEITEM log = nullptr;
    HTREEITEM call = nullptr;
    HTREEITEM statement = nullptr;
    HTREEITEM settings = nullptr;

    // The file whose line is still to be written, and the first of its records that carried an error.
    std::string source;
    std::string target;
    std::string skipped;
    LogRecord pending;
};

// `tree` is a control of one of the library's dialogs, with the step icons. `line` is the record's line of the log,
// which begins with its time stamp.
void HistAddEvent(HWND tree, const LogRecord& record, std::string_view line, HistState& state);

}  // namespace qov
