// The order of a pane's rows.
#pragma once

#include "engine/util/date_time.h"
#include "filemanager/model/row.h"

namespace qov {

struct SortSettings {
    PaneColumn column = kNameColumn;
    bool descending = false;
    bool autoArrange = true;
};

// Negative when `a` comes first. The settings order only the files: ".." always leads, and the folders follow it by
// name. `dateOrder` is the one in which the rows' dates are written.
int BrowseCompareItems(const ZWLRowString& a, const ZWLRowString& b, const SortSettings& sort, DateOrder dateOrder);

}  // namespace qov
