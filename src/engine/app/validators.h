// The files that a peer may reach with a special right in place of the general one. Paths are judged unexpanded.
#pragma once

#include <string_view>

#include "engine/wire/flags.h"

namespace qov {

bool InventoryValidateDelete(Rights2 rights, std::string_view path);
bool InventoryValidateCopyToHost(Rights2 rights, std::string_view path);
bool InventoryValidateCopyFromHost(Rights2 rights, std::string_view path);

// Accepts what lies below the messages folder and cannot lead out of it.
bool SendMessageValidateCopyToHost(Rights2 rights, std::string_view path);

}  // namespace qov
