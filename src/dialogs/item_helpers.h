// Plain combo boxes, and numbers in a dialog's items.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace qov {

// Each returns the control's own answer.
int ComboAddString(HWND dialog, int id, std::string_view text);
int ComboSetCurSel(HWND dialog, int id, int index);
int ComboGetCurSel(HWND dialog, int id);
int ComboGetCount(HWND dialog, int id);

// With the user's thousands separator.
void SetItemNumber(HWND dialog, int id, uint32_t value);
void SetItemNumber64(HWND dialog, int id, uint64_t value);

}  // namespace qov
