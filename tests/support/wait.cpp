#include "support/wait.h"

#include <windows.h>

namespace qov::test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    constexpr DWORD kPollMilliseconds = 5;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMilliseconds, QS_ALLINPUT);
        }
    }
    return true;
}

}  // namespace qov::test
