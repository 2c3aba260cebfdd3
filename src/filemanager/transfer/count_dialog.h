// Counts the files and bytes that a transfer has before it, through the panes' services.
#pragma once

#include <windows.h>

#include <optional>

#include "filemanager/pane/browse_pane.h"
#include "filemanager/transfer/transfer_plan.h"

namespace qov {

struct TransferTotals {
    Totals source;
    Totals target;  // only a synchronize in both directions has any
};

// Shows a dialog when there are folders to count. Nothing when the user or a service has stopped the count.
std::optional<TransferTotals> CountTransfer(HWND owner, const TransferPlan& plan, BrowsePane& source,
                                            BrowsePane& target);

}  // namespace qov
