// The open dialogs to which ZWLIsDialogMessage routes keys.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace qov {

void ZWLAllocWindow(HWND window, uint32_t flags);
void ZWLFreeWindow(HWND window);

// False for a window that is not in the array.
bool SetWindowActive(HWND window, bool active);

// Whether the modeless property sheet took the message.
bool RouteToModelessSheet(MSG& message);

// Tells the developer that the library was used wrongly.
void ReportMisuse(std::string_view text);

}  // namespace qov
