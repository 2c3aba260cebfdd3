// Everyday calls on a dialog's controls. A control is (window, id); the id kSelf means the window itself.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qov {

inline constexpr int kSelf = 0;

// In ZWLSetItemRect: leave the position, or the size, as it is.
inline constexpr int kKeep = -1;

struct ZWLRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ZWLRect&) const = default;
};

// Null when there is no such control.
HWND ZWLItem(HWND window, int id);
HWND ZWLFindChild(HWND window, int id);
HWND ZWLGetParent(HWND window);
bool ZWLIsItemWindow(HWND window, int id);

std::string ZWLGetText(HWND window, int id);
void ZWLSetText(HWND window, int id, std::string_view text);
// For an edit control, or the edit field of a combo box.
void ZWLLimitText(HWND window, int id, size_t characters);

bool ZWLGetCheck(HWND window, int id);
void ZWLSetCheck(HWND window, int id, bool checked);
void ZWLClickButton(HWND window, int id);

void ZWLShowItem(HWND window, int id, bool show);
void ZWLEnableItem(HWND window, int id, bool enable);
bool ZWLIsItemEnabled(HWND window, int id);
// Returns the window that had the focus.
HWND ZWLSetFocus(HWND window, int id);
void ZWLSetRedraw(HWND window, int id, bool on);
void ZWLInvalidate(HWND window, const RECT* area = nullptr);

// In the parent's client coordinates; on the screen for a top-level window. All zero without such a control.
ZWLRect ZWLGetItemRect(HWND window, int id);
void ZWLSetItemRect(HWND window, int id, const ZWLRect& rect);
void ZWLCenterWindow(HWND window);
void ZWLSendToBottom(HWND window, int id);

// As both the big and the small icon, which the caller keeps alive.
void ZWLSetIcon(HWND window, int id, HICON icon);
// One of the module's icons, in both sizes. Nothing needs to be kept or freed.
void ZWLSetIcon(HWND window, int id, int resourceId);
// A top-level window without an icon takes its owner's, so that the windows of one program look alike.
void ZWLTakeOwnersIcon(HWND window);

void ZWLSetTimer(HWND window, int timer, unsigned milliseconds);
void ZWLKillTimer(HWND window, int timer);

LRESULT ZWLSendItemMessage(HWND window, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool ZWLPostItemMessage(HWND window, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// For the messages whose lParam is a pointer.
template <class Data>
LRESULT ZWLSendItemMessage(HWND window, int id, UINT message, WPARAM wParam, Data* data) {
    return ZWLSendItemMessage(window, id, message, wParam, reinterpret_cast<LPARAM>(data));
}

// Shows the hourglass for as long as it lives.
class ZWLWaitCursor {
public:
    ZWLWaitCursor();
    ZWLWaitCursor(const ZWLWaitCursor&) = delete;
    ZWLWaitCursor& operator=(const ZWLWaitCursor&) = delete;
    ~ZWLWaitCursor();

private:
    HCURSOR previous_;
};

void ZWLBeep();
std::string ZWLUpperOem(std::string_view text);

}  // namespace qov
