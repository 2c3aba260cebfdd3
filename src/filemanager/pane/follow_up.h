// Keeps the panes in step with what a transfer has done, without listing their folders again. A folder's path
// ends in a backslash.
#pragma once

#include <string>
#include <string_view>

#include "filemanager/pane/browse_pane.h"

namespace qov {

// Shows a copied item, or the folder that it went into, with the details of the source pane's row. `lastFolder`
// is kept between calls, so that a folder's row is written for its first file only.
void PaneAddCopiedItem(const BrowsePane& source, std::string_view sourcePath, BrowsePane& target,
                       std::string_view targetPath, std::string& lastFolder);

// Removes the row of an item that was deleted or moved away.
void PaneRemovePath(BrowsePane& pane, std::string_view path);

}  // namespace qov
