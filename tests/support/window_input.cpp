#include <gtest/gtest.h>

#include <atomic>

#include "support/window_kit.h"

namespace qov::test {
namespace {

constexpr int kMessageBoxText = 0xFFFF;

struct Errand {
    std::function<void()> action;
    std::atomic<bool> done = false;
};

void CALLBACK RunErrand(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    Errand& errand = *reinterpret_cast<Errand*>(timer);
    errand.action();
    errand.done = true;
}

// Runs the action on the window's thread. A timer fires only when nothing else is queued, in a modal loop too.
void WhenIdle(HWND window, std::function<void()> action) {
    Errand errand{std::move(action)};
    if (window && SetTimer(window, reinterpret_cast<UINT_PTR>(&errand), 0, RunErrand)) {
        EXPECT_TRUE(WaitUntil([&] { return errand.done || !IsWindow(window); })) << "The window does not respond.";
        KillTimer(window, reinterpret_cast<UINT_PTR>(&errand));
    }
}

struct Message {
    UINT number = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// All are queued before the first is handled, as a control that tracks the mouse needs.
void Deliver(HWND window, const std::vector<Message>& messages) {
    WhenIdle(window, [&] {
        for (const Message& message : messages)
            PostMessageA(window, message.number, message.wParam, message.lParam);
    });
    Settle(window);
}

void HoldKeys(const std::vector<int>& keys) {
    constexpr BYTE kDown = 0x80;
    BYTE state[256] = {};
    for (const int key : keys)
        state[key] = kDown;
    SetKeyboardState(state);
}

LPARAM At(POINT point) {
    return MAKELPARAM(point.x, point.y);
}

POINT PointInRow(HWND list, int row) {
    RECT area{.left = LVIR_LABEL};
    if (row < 0) {
        GetClientRect(list, &area);
        return {area.right - 2, area.bottom - 2};
    }
    ListView_EnsureVisible(list, row, FALSE);
    EXPECT_TRUE(SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&area))) << "No row " << row;
    return {area.left + 4, (area.top + area.bottom) / 2};
}

Message Notification(HWND control, int code) {
    return {WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control)};
}

}  // namespace

void Settle(HWND window) {
    WhenIdle(window, [] {});
}

void Click(HWND window, int id) {
    const HWND button = Control(window, id);
    ASSERT_TRUE(IsWindowEnabled(button)) << "Button " << id << " is disabled.";
    Deliver(button, {{BM_CLICK}});
}

void Check(HWND window, int id, bool checked) {
    if (IsChecked(window, id) != checked)
        Click(window, id);
}

void Command(HWND window, int id) {
    Deliver(window, {{WM_COMMAND, MAKEWPARAM(id, 0)}});
}

void Type(HWND window, int id, std::string_view text) {
    HWND field = Control(window, id);
    if (COMBOBOXINFO combo{.cbSize = sizeof combo}; GetComboBoxInfo(field, &combo))
        field = combo.hwndItem;
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(std::string(text).c_str()));
}

void PressKey(HWND window, int id, int key, const std::vector<int>& modifiers) {
    constexpr LPARAM kPressed = 1, kReleased = MAKELPARAM(1, KF_UP | KF_REPEAT);
    const HWND control = Control(window, id);
    WhenIdle(control, [&] {
        SetActiveWindow(GetAncestor(control, GA_ROOT));
        SetFocus(control);
        HoldKeys(modifiers);
        PostMessageA(GetFocus(), WM_KEYDOWN, key, kPressed);
        PostMessageA(GetFocus(), WM_KEYUP, key, kReleased);
    });
    WhenIdle(control, [] { HoldKeys({}); });
}

void Choose(HWND window, int id, int index, bool fromList) {
    const HWND box = Control(window, id);
    COMBOBOXINFO combo{.cbSize = sizeof combo};
    const bool isCombo = GetComboBoxInfo(box, &combo);
    ASSERT_EQ(SendMessageA(box, isCombo ? CB_SETCURSEL : LB_SETCURSEL, index, 0), index);

    static_assert(CBN_SELCHANGE == LBN_SELCHANGE);
    const Message changed = Notification(box, CBN_SELCHANGE);
    Deliver(GetParent(box), fromList
                                ? std::vector{Notification(box, CBN_DROPDOWN), changed, Notification(box, CBN_CLOSEUP)}
                                : std::vector{changed});
}

void SelectTreeItem(HWND window, int id, HTREEITEM item) {
    EXPECT_TRUE(TreeView_SelectItem(Control(window, id), item));
}

void SelectPage(HWND sheet, int index) {
    EXPECT_TRUE(PropSheet_SetCurSel(sheet, nullptr, index));
    Settle(sheet);
}

void ClickRow(HWND window, int id, int row, Mouse mouse) {
    const HWND list = Control(window, id);
    const LPARAM at = At(PointInRow(list, row));
    const WPARAM shift = mouse == Mouse::ShiftLeft ? MK_SHIFT : 0;
    std::vector<Message> messages{{WM_LBUTTONDOWN, MK_LBUTTON | shift, at}, {WM_LBUTTONUP, shift, at}};
    if (mouse == Mouse::Right)
        messages = {{WM_RBUTTONDOWN, MK_RBUTTON, at}, {WM_RBUTTONUP, 0, at}};
    if (mouse == Mouse::Double)
        messages.insert(messages.end(), {{WM_LBUTTONDBLCLK, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}});
    Deliver(list, messages);
}

void DragRow(HWND window, int sourceId, int row, int targetId, int targetRow, Mouse mouse) {
    const HWND source = Control(window, sourceId), target = Control(window, targetId), dialog = GetParent(source);
    const bool right = mouse == Mouse::Right;
    NMLISTVIEW begin{.hdr = {source, static_cast<UINT_PTR>(sourceId), right ? LVN_BEGINRDRAG : LVN_BEGINDRAG},
                     .iItem = row,
                     .ptAction = PointInRow(source, row)};
    POINT to = PointInRow(target, targetRow);
    MapWindowPoints(target, dialog, &to, 1);

    const WPARAM shift = mouse == Mouse::ShiftLeft ? MK_SHIFT : 0;
    WhenIdle(dialog, [&] {
        SendMessageA(dialog, WM_NOTIFY, sourceId, reinterpret_cast<LPARAM>(&begin));
        PostMessageA(dialog, WM_MOUSEMOVE, (right ? MK_RBUTTON : MK_LBUTTON) | shift, At(to));
        PostMessageA(dialog, right ? WM_RBUTTONUP : WM_LBUTTONUP, shift, At(to));
    });
    Settle(dialog);
}

std::string AnswerMessageBox(std::string_view caption, int button) {
    // Wine gives the text another id than Windows does.
    constexpr int kWineMessageBoxText = 100;
    HWND box = nullptr;
    int textId = 0;
    const auto find = [&](int id) { return (box = FindTopWindow(caption, textId = id)) != nullptr; };
    if (!WaitUntil([&] { return find(kMessageBoxText) || find(kWineMessageBoxText); })) {
        ADD_FAILURE() << "No message box \"" << caption << '"';
        return {};
    }
    std::string text = TextOf(box, textId);
    Command(box, button);
    EXPECT_TRUE(WaitUntilClosed(box));
    return text;
}

}  // namespace qov::test
