// Which commands are enabled and checked, in the menu and on the toolbar alike.
#pragma once

#include "filemanager/pane/pane_set.h"

namespace qov {

// For the active pane. Cheap when nothing has changed.
void BrowseUpdateToolbar(PaneSet& panes);

}  // namespace qov
