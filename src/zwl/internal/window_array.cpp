#include "zwl/internal/window_array.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/basics/guarded.h"
#include "zwl/accelerators.h"
#include "zwl/internal/drag.h"
#include "zwl/internal/records.h"
#include "zwl/message_box.h"

namespace qov {
namespace {

struct ZWLWinEntry {
    HWND window = nullptr;
    uint32_t flags = 0;
    bool active = false;
    std::vector<ZWLAccelKey> keys;  // With virtual keys.
};

constexpr size_t kMaxWindows = 50;
std::array<ZWLWinEntry, kMaxWindows> entries;

ZWLWinEntry* FindEntry(HWND window) {
    const auto found = std::ranges::find(entries, window, &ZWLWinEntry::window);
    return found == entries.end() ? nullptr : &*found;
}

uint32_t VirtualKey(uint32_t key) {
    static constexpr std::pair<uint32_t, uint32_t> kNamedKeys[] = {
        {ZWL_KEY_TAB, VK_TAB},       {ZWL_KEY_ENTER, VK_RETURN},   {ZWL_KEY_SHIFT, VK_SHIFT},
        {ZWL_KEY_CTRL, VK_CONTROL},  {ZWL_KEY_BACKSPACE, VK_BACK}, {ZWL_KEY_INSERT, VK_INSERT},
        {ZWL_KEY_DELETE, VK_DELETE},
    };
    for (const auto& [named, virtualKey] : kNamedKeys) {
        if (named == key)
            return virtualKey;
    }
    return key >= ZWL_KEY_F1 && key <= ZWL_KEY_F12 ? VK_F1 + key - ZWL_KEY_F1 : key;
}

uint8_t HeldModifiers() {
    const auto held = [](int key, uint8_t modifier) { return GetKeyState(key) < 0 ? modifier : 0; };
    return held(VK_SHIFT, ZWL_MOD_SHIFT) | held(VK_CONTROL, ZWL_MOD_CTRL) | held(VK_MENU, ZWL_MOD_ALT);
}

bool IsKeyDown(const MSG& message) {
    return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
}

bool IsKeyUp(const MSG& message) {
    return message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
}

// The keys that a control needs for itself, even when they are accelerators too.
bool SendEditingKey(const MSG& message, uint8_t modifiers) {
    const ControlClass target = ClassOf(message.hwnd);
    const WPARAM key = message.wParam;
    const bool takesText = target == ControlClass::Edit || target == ControlClass::ComboBox;
    const bool isEditing = takesText && (key == VK_DELETE || key == VK_RETURN || key == VK_BACK);
    const bool isActivating = target == ControlClass::ListView && key == VK_RETURN && !(modifiers & ZWL_MOD_ALT);
    if (!isEditing && !isActivating)
        return false;

    SendMessageA(message.hwnd, message.message, key, message.lParam);
    if (key == VK_BACK && message.message == WM_KEYUP)
        SendMessageA(message.hwnd, WM_CHAR, '\b', 1);
    return true;
}

bool RunAccelerator(const ZWLWinEntry& entry, const MSG& message) {
    if (!entry.active || entry.keys.empty() || !(IsKeyDown(message) || IsKeyUp(message)))
        return false;
    const uint8_t modifiers = HeldModifiers();
    if (SendEditingKey(message, modifiers))
        return true;

    const auto found = std::ranges::find_if(
        entry.keys, [&](const ZWLAccelKey& key) { return key.modifiers == modifiers && key.key == message.wParam; });
    if (found == entry.keys.end())
        return false;
    // Wine opens the menu bar when Alt goes up, unless its default procedure has heard of another key meanwhile.
    if (modifiers & ZWL_MOD_ALT)
        DefWindowProcA(entry.window, WM_KEYUP, message.wParam, 0);
    if (IsKeyDown(message) && !(HIWORD(message.lParam) & KF_REPEAT))
        SendMessageA(entry.window, WM_COMMAND, LOWORD(found->command), 0);
    return true;
}

bool SwallowsEscape(const ZWLWinEntry& entry, const MSG& message) {
    return (entry.flags & ZWL_DLG_NOESC) && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
           (message.hwnd == entry.window || IsChild(entry.window, message.hwnd));
}

bool Route(MSG& message) {
    if (message.message == WM_KEYDOWN || message.message == WM_KEYUP)
        ZWLDragKey(message.wParam, IsKeyDown(message));

    for (const ZWLWinEntry& entry : entries) {
        if (entry.window && (RunAccelerator(entry, message) || SwallowsEscape(entry, message) ||
                             IsDialogMessageA(entry.window, &message)))
            return true;
    }
    return RouteToModelessSheet(message);
}

}  // namespace

void ReportMisuse(std::string_view text) {
    ZWLMessageBox(nullptr, text, "ZWL ERROR");
}

void ZWLAllocWindow(HWND window, uint32_t flags) {
    if (ZWLWinEntry* entry = FindEntry(nullptr))
        *entry = {window, flags};
    else
        ReportMisuse("ZWLAllocWindow; No room in array");
}

void ZWLFreeWindow(HWND window) {
    if (ZWLWinEntry* entry = FindEntry(window))
        *entry = {};
    else
        ReportMisuse("ZWLFreeWindow; Window not found");
}

bool SetWindowActive(HWND window, bool active) {
    ZWLWinEntry* entry = FindEntry(window);
    if (entry)
        entry->active = active;
    return entry != nullptr;
}

bool KJAccel(HWND dialog, ZWLAccelTable table) {
    ZWLWinEntry* entry = dialog ? FindEntry(dialog) : nullptr;
    if (!entry) {
        ReportMisuse("KJAccel; Window not found");
        return false;
    }
    entry->keys.clear();
    for (const ZWLAccelKey& key : table)
        entry->keys.push_back({key.modifiers, VirtualKey(key.key), key.command});
    return true;
}

}  // namespace qov

BOOL QOV_CALL ZWLIsDialogMessage(MSG* message) {
    return message && qov::Guarded(false, [=] { return qov::Route(*message); });
}
