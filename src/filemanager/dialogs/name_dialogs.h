// The commands that ask for a name or a mask and then act on a pane.
#pragma once

#include <windows.h>

#include <string>

#include "filemanager/pane/browse_pane.h"

namespace qov {

enum class MaskEffect { Select, Deselect };

// `mask` is offered, and keeps what the user made of it.
void SelectByMask(HWND owner, PaneList& list, MaskEffect effect, std::string& mask);

// Both only send the request: the pane shows the result.
void MakeNewFolder(HWND owner, BrowsePane& pane);
void RenameFocusedRow(HWND owner, BrowsePane& pane);

}  // namespace qov
