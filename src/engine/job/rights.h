// Which rights a job needs, on the side that reads and on the side that writes. Paths are judged unexpanded.
#pragma once

#include <string_view>

#include "engine/log/result.h"
#include "engine/wire/job_messages.h"
#include "engine/wire/session_messages.h"

namespace qov {

// Each gives Ok, NoReadRight or NoWriteRight. A special right for inventory files or messages stands in for the
// general right of its own side only, so what one side claims never opens the other.
QovResult CheckSourceRights(const FTHelloBody& granted, JobFlags flags, std::string_view source);
QovResult CheckTargetRights(const FTHelloBody& granted, JobFlags flags, std::string_view target);
QovResult CheckDeleteRights(const FTHelloBody& granted, const DelRequest& request);

// The flags with which a permitted job runs: the special right reaches one file, not the folders around it.
JobFlags PermittedFlags(const FTHelloBody& granted, JobFlags flags);

}  // namespace qov
