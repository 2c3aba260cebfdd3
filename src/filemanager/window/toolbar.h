// The toolbar's buttons in the window, and the layout of which they are part.
#pragma once

#include <windows.h>

namespace qov {

void BrowseToolbarInit(HWND window);

// Places every control for the window's present size and the options, and shows or hides the toolbar.
void BrowseLayout(HWND window);

// The window's smallest outer size at which nothing of that layout is cut off.
SIZE BrowseSmallestFrame(HWND window);

}  // namespace qov
