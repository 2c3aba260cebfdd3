// The menu bar and the shortcut keys, both made from one table for either hotkey layout.
#pragma once

#include <string>
#include <vector>

#include "qov/options.h"
#include "zwl/accelerators.h"
#include "zwl/menu.h"

namespace qov {

// Restricted mode offers neither the log viewer nor the script editor.
std::vector<ZWLMenuItem> BrowseMenuItems(QovHotkeyLayout layout, bool restricted);

// With the keys that have no menu item.
std::vector<ZWLAccelKey> BrowseCollectKeys(QovHotkeyLayout layout);

}  // namespace qov
