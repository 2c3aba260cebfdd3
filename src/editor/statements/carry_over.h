// Keeping what a hand-written statement says beyond the controls of its dialog.
#pragma once

#include <string>

#include "script/language/cmd_line.h"

namespace qov {

// The statement that a dialog built, followed by the original's comment and by those of its parameters that the dialog
// has no control for.
std::string WithUneditedParts(std::string built, const CmdLine& original);

}  // namespace qov
