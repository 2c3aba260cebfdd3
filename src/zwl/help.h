// Context help through HTML Help, which is loaded when it is first needed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace qov {

inline constexpr int kHelpIndex = -1;
inline constexpr int kHelpActiveDialog = 0;

// Whether the file exists. Without one, every dialog's Help button is disabled.
bool ZWLSetHelpFile(std::string_view path);
bool ZWLHasHelpFile();

// The help window, or null.
HWND ZWLHelp(int context);

// Names the context that kHelpActiveDialog stands for. It stays when the dialog is deactivated, because showing the
// help does just that.
void ZWLHelpHookOn(uint32_t context);

}  // namespace qov
