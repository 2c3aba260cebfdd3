// Message boxes that answer with the library's command ids.
#pragma once

#include <windows.h>

#include <string_view>

#include "qov/window.h"

namespace qov {

inline constexpr unsigned ZWL_MB_OK = 0x001;
inline constexpr unsigned ZWL_MB_YESNO = 0x002;
inline constexpr unsigned ZWL_MB_YESNOCANCEL = 0x004;
inline constexpr unsigned ZWL_MB_WARNING = 0x100;
inline constexpr unsigned ZWL_MB_INFO = 0x200;
inline constexpr unsigned ZWL_MB_QUESTION = 0x400;
inline constexpr unsigned ZWL_MB_ERROR = 0x800;  // Also makes the second button the default.

// ZWL_IDOK, ZWL_IDCANCEL, ZWL_IDYES or ZWL_IDNO; 0 when the box could not be shown.
int ZWLMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags = ZWL_MB_OK);

// An OK box with the caption "QOV Error".
void ShowErrorBox(HWND owner, std::string_view text);

}  // namespace qov
