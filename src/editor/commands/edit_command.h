// Opens the dialog that belongs to a statement.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "editor/document/script_document.h"

namespace qov {

// The statement as the user confirmed it, or nothing when the dialog is cancelled. A statement that has no dialog is
// confirmed as it is. kGlobalSettings and SET lines are edited together, straight into the document, and give
// kGlobalSettings. `at` is the step that the statement replaces or is added at.
std::optional<std::string> ScriptEditCommand(HWND editor, const std::string& statement, ScriptDocument& document,
                                             StepId at = 0);

}  // namespace qov
