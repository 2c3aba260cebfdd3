// Shows one item's details and lets the user change its attributes, or shows the totals of several items.
#pragma once

#include <windows.h>

#include "filemanager/pane/browse_pane.h"

namespace qov {

// Of the selection; without one, of the focused row.
void ShowProperties(HWND owner, BrowsePane& pane);

}  // namespace qov
