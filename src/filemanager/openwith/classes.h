// Reading the file associations. Keys are paths below HKEY_CLASSES_ROOT.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qov {

std::vector<std::string> ClassSubkeys(const std::string& key);

// The default value unless another is named. Empty for a value that is no text; nothing when there is none.
std::optional<std::string> ClassValue(const std::string& key, const char* name = nullptr);

// A registered command with its environment variables replaced.
std::string ExpandCommand(const std::string& command);

}  // namespace qov
