// The status sheet's frame: its buttons, and minimising it together with its owner.
#pragma once

#include <windows.h>

namespace qov {

class SheetFrame {
public:
    void ShowRunning(HWND sheet, HWND owner, bool topMost);
    void ShowEnded() const;

    // To be called regularly. While both are minimised the owner is enabled, or it could not be restored.
    void FollowMinimizing();

private:
    HWND sheet_ = nullptr;
    HWND owner_ = nullptr;
    bool minimized_ = false;
};

}  // namespace qov
