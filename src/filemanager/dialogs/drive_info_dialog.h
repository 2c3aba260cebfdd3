// Shows the volumes of a pane's machine, with their type, file system and space.
#pragma once

#include <windows.h>

#include "filemanager/pane/pane_client.h"

namespace qov {

void ShowDriveInformation(HWND owner, PaneClient& client);

}  // namespace qov
