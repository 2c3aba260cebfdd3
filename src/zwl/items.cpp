#include "zwl/items.h"

#include <algorithm>

#include "zwl/internal/records.h"
#include "zwl/system.h"

namespace qov {

HWND ZWLItem(HWND window, int id) {
    return id == kSelf ? window : ZWLFindChild(window, id);
}

HWND ZWLFindChild(HWND window, int id) {
    return window ? GetDlgItem(window, id) : nullptr;
}

HWND ZWLGetParent(HWND window) {
    return GetParent(window);
}

bool ZWLIsItemWindow(HWND window, int id) {
    return IsWindow(ZWLItem(window, id));
}

std::string ZWLGetText(HWND window, int id) {
    const HWND item = ZWLItem(window, id);
    std::string text(static_cast<size_t>(std::max(GetWindowTextLengthA(item), 0)), '\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextA(item, text.data(), static_cast<int>(text.size()) + 1), 0)));
    return text;
}

void ZWLSetText(HWND window, int id, std::string_view text) {
    SetWindowTextA(ZWLItem(window, id), std::string(text).c_str());
}

void ZWLLimitText(HWND window, int id, size_t characters) {
    const bool isCombo = ClassOf(ZWLItem(window, id)) == ControlClass::ComboBox;
    ZWLSendItemMessage(window, id, isCombo ? CB_LIMITTEXT : EM_LIMITTEXT, characters);
}

bool ZWLGetCheck(HWND window, int id) {
    return ZWLSendItemMessage(window, id, BM_GETCHECK) == BST_CHECKED;
}

void ZWLSetCheck(HWND window, int id, bool checked) {
    ZWLSendItemMessage(window, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

void ZWLClickButton(HWND window, int id) {
    ZWLSendItemMessage(window, id, BM_CLICK);
}

void ZWLShowItem(HWND window, int id, bool show) {
    ShowWindow(ZWLItem(window, id), show ? SW_SHOW : SW_HIDE);
}

void ZWLEnableItem(HWND window, int id, bool enable) {
    EnableWindow(ZWLItem(window, id), enable);
}

bool ZWLIsItemEnabled(HWND window, int id) {
    const HWND item = ZWLItem(window, id);
    return item && IsWindowEnabled(item);
}

HWND ZWLSetFocus(HWND window, int id) {
    const HWND item = ZWLItem(window, id);
    return item ? SetFocus(item) : nullptr;
}

void ZWLSetRedraw(HWND window, int id, bool on) {
    const HWND item = ZWLItem(window, id);
    if (!item)
        return;
    SendMessageA(item, WM_SETREDRAW, on, 0);
    if (on)
        InvalidateRect(item, nullptr, TRUE);
}

void ZWLInvalidate(HWND window, const RECT* area) {
    // Null would mean every window on the screen.
    if (window)
        InvalidateRect(window, area, FALSE);
}

ZWLRect ZWLGetItemRect(HWND window, int id) {
    const HWND item = ZWLItem(window, id);
    RECT frame;
    if (!GetWindowRect(item, &frame))
        return {};
    POINT corner{frame.left, frame.top};
    if (GetWindowLongA(item, GWL_STYLE) & WS_CHILD)
        ScreenToClient(GetParent(item), &corner);
    return {corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top};
}

void ZWLSetItemRect(HWND window, int id, const ZWLRect& rect) {
    UINT flags = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;
    if (rect.x == kKeep || rect.y == kKeep)
        flags |= SWP_NOMOVE;
    if (rect.width == kKeep || rect.height == kKeep)
        flags |= SWP_NOSIZE;
    SetWindowPos(ZWLItem(window, id), nullptr, rect.x, rect.y, rect.width, rect.height, flags);
}

void ZWLCenterWindow(HWND window) {
    const ZWLRect frame = ZWLGetItemRect(window, kSelf);
    const int x = std::max((zwlSysInfo.screenWidth - frame.width) / 2, 0);
    const int y = std::max((zwlSysInfo.screenHeight - frame.height) / 2, 0);
    ZWLSetItemRect(window, kSelf, {x, y, kKeep, kKeep});
}

void ZWLSendToBottom(HWND window, int id) {
    SetWindowPos(ZWLItem(window, id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ZWLSetIcon(HWND window, int id, HICON icon) {
    ZWLSendItemMessage(window, id, WM_SETICON, ICON_BIG, icon);
    ZWLSendItemMessage(window, id, WM_SETICON, ICON_SMALL, icon);
}

void ZWLSetIcon(HWND window, int id, int resourceId) {
    for (const auto& [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        const HANDLE icon = LoadImageA(ZWLInstance(), MAKEINTRESOURCEA(resourceId), IMAGE_ICON, size, size, LR_SHARED);
        ZWLSendItemMessage(window, id, WM_SETICON, which, icon);
    }
}

void ZWLTakeOwnersIcon(HWND window) {
    const auto iconOf = [](HWND of, WPARAM which) {
        return reinterpret_cast<HICON>(SendMessageA(of, WM_GETICON, which, 0));
    };
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) || iconOf(window, ICON_SMALL) || iconOf(window, ICON_BIG))
        return;
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        const HICON big = iconOf(owner, ICON_BIG);
        const HICON small = iconOf(owner, ICON_SMALL);
        if (big || small) {
            SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big ? big : small));
            SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
            return;
        }
    }
}

void ZWLSetTimer(HWND window, int timer, unsigned milliseconds) {
    if (window)
        SetTimer(window, timer, milliseconds, nullptr);
}

void ZWLKillTimer(HWND window, int timer) {
    if (window)
        KillTimer(window, timer);
}

LRESULT ZWLSendItemMessage(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND item = ZWLItem(window, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

bool ZWLPostItemMessage(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND item = ZWLItem(window, id);
    return item && PostMessageA(item, message, wParam, lParam);
}

ZWLWaitCursor::ZWLWaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

ZWLWaitCursor::~ZWLWaitCursor() {
    SetCursor(previous_);
}

void ZWLBeep() {
    MessageBeep(MB_ICONWARNING);
}

std::string ZWLUpperOem(std::string_view text) {
    std::string upper(text);
    CharUpperBuffA(upper.data(), upper.size());
    CharToOemBuffA(upper.data(), upper.data(), upper.size());
    return upper;
}

}  // namespace qov
