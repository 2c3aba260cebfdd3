// A modeless dialog's shortcut keys, which ZWLIsDialogMessage turns into commands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace qov {

inline constexpr uint8_t ZWL_MOD_SHIFT = 1;
inline constexpr uint8_t ZWL_MOD_CTRL = 2;
inline constexpr uint8_t ZWL_MOD_ALT = 4;

// The library's key codes. Any other value is a virtual key, such as 'A' or VK_ADD.
inline constexpr uint32_t ZWL_KEY_TAB = 6;
inline constexpr uint32_t ZWL_KEY_ENTER = 8;
inline constexpr uint32_t ZWL_KEY_SHIFT = 9;
inline constexpr uint32_t ZWL_KEY_CTRL = 10;
inline constexpr uint32_t ZWL_KEY_BACKSPACE = 12;
inline constexpr uint32_t ZWL_KEY_INSERT = 26;
inline constexpr uint32_t ZWL_KEY_DELETE = 27;
inline constexpr uint32_t ZWL_KEY_F1 = 32;
inline constexpr uint32_t ZWL_KEY_F12 = 43;

constexpr uint32_t ZWLFunctionKey(uint32_t number) {
    return ZWL_KEY_F1 + number - 1;
}

struct ZWLAccelKey {
    uint8_t modifiers = 0;
    uint32_t key = 0;
    int command = 0;
};

using ZWLAccelTable = std::span<const ZWLAccelKey>;

// Replaces the dialog's keys with a copy of the table; an empty one frees them, as does the dialog's end.
bool KJAccel(HWND dialog, ZWLAccelTable table);

}  // namespace qov
