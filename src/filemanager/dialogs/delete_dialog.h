// Deletes a pane's selection, one row at a time, in a dialogue with its service.
#pragma once

#include <windows.h>

#include "filemanager/pane/browse_pane.h"

namespace qov {

void DeleteSelectedRows(HWND owner, BrowsePane& pane);

}  // namespace qov
