// The menus of the right mouse button. The chosen command is posted to the window.
#pragma once

#include <windows.h>

#include <span>

#include "filemanager/openwith/verbs.h"
#include "filemanager/pane/pane_client.h"

namespace qov {

// The menu of selected rows. A verb's command is IDM_FIRST_VERB and its index; those beyond IDM_LAST_VERB are left out.
void TrackRowMenu(HWND window, std::span<const OpenWithVerb> verbs, bool offerOpenWith, POINT onScreen);

// After rows have been dropped on the other pane.
void BrowseDropMenu(HWND window, const PaneClient& source, const PaneClient& target, POINT onScreen);

}  // namespace qov
