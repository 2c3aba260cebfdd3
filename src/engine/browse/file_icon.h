// A file's own icon, reduced to what a message carries.
#pragma once

#include <optional>
#include <string>

#include "common/launch/impersonation.h"
#include "engine/wire/browse_messages.h"

namespace qov {

// The first icon in the file, if it has one. Rows run from the top; a set mask bit is transparent.
std::optional<IconBits> FTBrowseIcon(const std::string& path, UserContext user);

}  // namespace qov
