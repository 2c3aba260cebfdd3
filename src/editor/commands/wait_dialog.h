// The dialog for WAIT.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "script/language/cmd_line.h"

namespace qov {

// The new statement, or nothing when the dialog is cancelled.
std::optional<std::string> EditWaitStep(HWND editor, const CmdLine& statement);

}  // namespace qov
