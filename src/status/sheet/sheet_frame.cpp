#include "status/sheet/sheet_frame.h"

#include <prsht.h>

#include <utility>

#include "zwl/items.h"

namespace qov {
namespace {

// A dialog's system menu has only Move and Close.
void RebuildSystemMenu(HWND sheet) {
    constexpr std::pair<UINT, const char*> kEntries[] = {
        {SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"},          {SC_MINIMIZE, "Mi&nimize"},
        {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},       {SC_CLOSE, "&Close Alt+F4"},
    };
    const HMENU menu = GetSystemMenu(sheet, FALSE);
    while (DeleteMenu(menu, 0, MF_BYPOSITION)) {
    }
    for (const auto& [command, text] : kEntries)
        AppendMenuA(menu, text ? MF_STRING : MF_SEPARATOR, command, text);
}

}  // namespace

void SheetFrame::ShowRunning(HWND sheet, HWND owner, bool topMost) {
    sheet_ = sheet;
    owner_ = owner;
    ZWLEnableItem(sheet, IDOK, false);
    ZWLEnableItem(sheet, IDCANCEL, true);

    SetWindowLongA(sheet, GWL_STYLE, GetWindowLongA(sheet, GWL_STYLE) | WS_MINIMIZEBOX);
    SetWindowPos(sheet, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | (topMost ? 0 : SWP_NOZORDER));
    RebuildSystemMenu(sheet);
}

void SheetFrame::ShowEnded() const {
    ZWLEnableItem(sheet_, IDOK, true);
    // Cancel is about to be disabled, and a disabled control with the focus would leave the keyboard dead.
    if (GetActiveWindow() == sheet_)
        ZWLSendItemMessage(sheet_, kSelf, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ZWLItem(sheet_, IDOK)), TRUE);
    ZWLSendItemMessage(sheet_, kSelf, PSM_CANCELTOCLOSE);
}

void SheetFrame::FollowMinimizing() {
    const bool minimized = IsIconic(sheet_);
    if (std::exchange(minimized_, minimized) == minimized)
        return;
    if (minimized && IsWindowVisible(owner_))
        ShowWindow(owner_, SW_MINIMIZE);
    EnableWindow(owner_, minimized);
}

}  // namespace qov
