// Taking calls.
#pragma once

#include "engine/session/service.h"

namespace qov {

// Registers the module's service name, and from then on answers every call with a session that runs one of these
// services. Once for a process. False when memory is short.
[[nodiscard]] bool FTransStartListening(const Services& services);

}  // namespace qov
