// The client's side of a SecurID step, whether the agent is on this machine or on another.
#pragma once

#include <functional>

#include "qov/security.h"

namespace qov {

// The step that a login block's flags ask for, or 0.
uint8_t SecurIdStepOf(uint32_t flags);

// Whether they ask for a step that needs the handle of an earlier one.
bool ContinuesSecurIdLogon(uint32_t flags);

// Calls `ask` with the step in the block until the agent has finished, and turns its status into a result code. The
// block keeps the handle for the next step. An error from `ask` ends it at once.
[[nodiscard]] uint32_t RunSecurIdStep(KvrLoginArea& login, const std::function<uint32_t()>& ask);

}  // namespace qov
