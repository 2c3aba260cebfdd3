// How a local job tells its owner that it has ended.
#pragma once

#include <windows.h>

#include <functional>

#include "engine/app/window_messages.h"
#include "engine/log/result.h"

namespace qov {

// May be called on any thread, and must not stop the job that calls it.
using JobDone = std::function<void(QovResult result, DWORD systemError)>;

// Posts KJ_JOB_DONE with the result in wParam and the system error in lParam.
inline JobDone PostJobDoneTo(HWND window) {
    return [window](QovResult result, DWORD systemError) {
        PostMessageA(window, KJ_JOB_DONE, ToCode(result), static_cast<LPARAM>(systemError));
    };
}

}  // namespace qov
