// A session that a peer opened here.
#pragma once

#include <rurov.h>

#include <functional>

#include "engine/session/service.h"

namespace qov {

// From within the listen callback: answers the call, and serves it on a worker of its own until its link ends. False
// when there is no memory or no worker to be had. `answered` is as for CommObj::Answer.
[[nodiscard]] bool FTInitSession(PxrListenRecord& record, const Services& services, std::function<void()> answered);

}  // namespace qov
