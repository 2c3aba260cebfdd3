// Finding the own session on a terminal server of version 4.0, which tells it only in the process list.
#pragma once

#include <cstdint>
#include <optional>

#include "common/system/os_info.h"

namespace qov {

std::optional<uint32_t> KJOsSessionFromProcessList(const KJOsInfo& os);

}  // namespace qov
