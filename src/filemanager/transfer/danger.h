// Warning the user off synchronizing or cloning onto an entire drive, or onto Windows itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "filemanager/transfer/transfer_plan.h"

namespace qov {

struct Danger {
    std::string text;
    unsigned icon;  // ZWL_MB_WARNING or ZWL_MB_ERROR
};

// The target comes first; a synchronize endangers its source too. `windowsFolder` has no final backslash.
std::optional<Danger> BrowseDangerText(const TransferPlan& plan, std::string_view windowsFolder);

}  // namespace qov
