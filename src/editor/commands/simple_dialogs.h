// The dialogs for RUN, DEL and the inventory and message commands. Each gives the new statement, or nothing when it is
// cancelled.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "script/language/cmd_line.h"

namespace qov {

std::optional<std::string> EditRunStep(HWND editor, const CmdLine& statement, const CmdLine& globals);
std::optional<std::string> EditDeleteStep(HWND editor, const CmdLine& statement);
std::optional<std::string> EditInventoryStep(HWND editor, const CmdLine& statement);
std::optional<std::string> EditMessageStep(HWND editor, const CmdLine& statement);

}  // namespace qov
