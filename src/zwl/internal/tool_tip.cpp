// The text that appears when the cursor rests on a button.
#include "common/basics/guarded.h"
#include "zwl/internal/controls.h"
#include "zwl/items.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr int ZWL_TIMER_TOOLTIP = 3234;
constexpr unsigned kRestMilliseconds = 600;
constexpr unsigned kWatchMilliseconds = 150;
constexpr int kBelowCursor = 20;
constexpr SIZE kPadding{10, 6};

void Paint(HWND popup) {
    const UniqueFont font = ZWLStatusFont();
    RECT area;
    const ZWLDC dc = ZWLBeginPaint(popup, &area);
    GetClientRect(popup, &area);
    dc.Fill(area, GetSysColor(COLOR_INFOBK));
    dc.UseFont(font.get());
    dc.Text(ZWLGetText(popup, kSelf), area, GetSysColor(COLOR_INFOTEXT), DT_CENTER | DT_VCENTER);
    dc.Frame(area, ZWLColor(ZWLColorCode::Black), ZWLColor(ZWLColorCode::Black));
}

LRESULT CALLBACK ZWLToolTipProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_PAINT && Guarded([=] { Paint(popup); }))
        return 0;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(popup, ZWLToolTipProc, 0);
    return DefSubclassProc(popup, message, wParam, lParam);
}

HWND ShowPopup(HWND dialog, const std::string& text, POINT cursor) {
    const UniqueFont font = ZWLStatusFont();
    const ZWLDC screen = ZWLBeginPaint(nullptr);
    screen.UseFont(font.get());
    const SIZE size = screen.Measure(text);

    const HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW, WC_STATICA, text.c_str(), WS_POPUP | WS_DISABLED, cursor.x,
                                       cursor.y + kBelowCursor, size.cx + kPadding.cx, size.cy + kPadding.cy, dialog,
                                       nullptr, ZWLInstance(), nullptr);
    SetWindowSubclass(popup, ZWLToolTipProc, 0, 0);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    return popup;
}

void OnTimer(const DialogRecord& dialog, ZWLCtlRec& control) {
    POINT cursor{};
    RECT frame{};
    GetCursorPos(&cursor);
    GetWindowRect(control.window, &frame);

    ButtonState& button = control.button;
    if (!PtInRect(&frame, cursor) || !IsWindowEnabled(dialog.window)) {
        button.toolTipWindow.reset();
        ZWLKillTimer(control.window, ZWL_TIMER_TOOLTIP);
        return;
    }
    ZWLSetTimer(control.window, ZWL_TIMER_TOOLTIP, kWatchMilliseconds);
    if (!button.toolTipWindow)
        button.toolTipWindow.reset(ShowPopup(dialog.window, button.toolTip, cursor));
}

}  // namespace

void OnToolTipMessage(DialogRecord& dialog, ZWLCtlRec& control, UINT message, WPARAM wParam) {
    if (control.button.toolTip.empty())
        return;
    if (message == WM_MOUSEMOVE && !control.button.toolTipWindow)
        ZWLSetTimer(control.window, ZWL_TIMER_TOOLTIP, kRestMilliseconds);
    else if (message == WM_TIMER && wParam == ZWL_TIMER_TOOLTIP)
        OnTimer(dialog, control);
}

}  // namespace qov
