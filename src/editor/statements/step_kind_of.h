// Which kind of step a statement is.
#pragma once

#include <string_view>

#include "status/step_kind.h"

namespace qov {

// Placeholder for a text that is no step, such as an empty one. A text that does not parse is run as it stands, as a
// user command would be.
ScriptStepKind StepKindOf(std::string_view statement);

}  // namespace qov
