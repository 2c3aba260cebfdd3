// Commands as the registry holds them: which program they name, and how a file gets into them.
#pragma once

#include <string>
#include <string_view>

namespace qov {

// `command` has its variables expanded already, since the path must never be. The path takes the place of "%1", else
// of "%L", else it is appended.
std::string CommandForFile(std::string_view command, std::string_view path);

// What the first quotes hold; without any, the text up to the first switch or placeholder.
std::string ProgramOfCommand(std::string_view command);

}  // namespace qov
