// When a WAIT statement ends.
#pragma once

#include <chrono>
#include <optional>

#include "script/language/cmd_line.h"

namespace qov {

using LocalTime = std::chrono::local_seconds;

// Nothing when the statement's values do not go together, or name no time after `now`.
std::optional<LocalTime> WaitDeadline(const CmdLine& line, LocalTime now);

}  // namespace qov
