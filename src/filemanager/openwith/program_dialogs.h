// The dialogs of Open With: choosing a program, and learning that it did not start.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace qov {

// The chosen program's command, or nothing when the user cancels.
std::optional<std::string> ChooseProgram(HWND owner);

void ShowStartFailure(HWND owner, std::string_view commandLine, DWORD error);

}  // namespace qov
