// Which kind of step a statement is.
#pragma once

#include <string_view>

#include "status/step_kind.h"

namespace qov {

// Placeholder for a text that is no step.
ScriptStepKind StepKindOf(std::string_view statement);

}  // namespace qov
