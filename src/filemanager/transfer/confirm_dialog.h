// The question before a transfer, in which the user may change its target and its settings.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "filemanager/transfer/transfer_plan.h"

namespace qov {

struct TransferMachines {
    std::string source, target;
};

// Runs the options sheet over the given window.
using OptionsEditor = std::function<void(HWND parent)>;

// False, and the plan as it was, unless the user says Ok.
bool ConfirmTransfer(HWND owner, TransferPlan& plan, const TransferMachines& machines,
                     const OptionsEditor& editOptions);

}  // namespace qov
