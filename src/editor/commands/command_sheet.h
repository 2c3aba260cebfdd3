// The property sheet for the four transfer statements and for the script's global settings.
#pragma once

#include <windows.h>

#include <optional>

#include "editor/statements/transfer_form.h"

namespace qov {

// The form as the user confirmed it, with paths that fit in quotes; nothing when the sheet is cancelled.
std::optional<TransferForm> RunCommandSheet(HWND editor, TransferForm form);

}  // namespace qov
