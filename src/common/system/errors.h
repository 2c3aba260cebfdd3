// The system's ways of reporting errors: the last-error value and its message boxes.
#pragma once

#include <windows.h>

namespace qov {

// Why the last call failed; never 0, so that a failure cannot pass for success.
inline DWORD LastErrorOfFailure() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_UNIDENTIFIED_ERROR;
}

// Adds to the error mode, to keep the boxes away while a call may meet an empty drive or a damaged program. The mode
// belongs to the process, so scopes on all threads are counted: the last to end restores it.
class ErrorModeScope {
public:
    explicit ErrorModeScope(UINT mode);
    ~ErrorModeScope();
    ErrorModeScope(const ErrorModeScope&) = delete;
    ErrorModeScope& operator=(const ErrorModeScope&) = delete;
};

}  // namespace qov
