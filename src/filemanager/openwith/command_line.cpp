#include "filemanager/openwith/command_line.h"

#include <algorithm>

namespace qov {
namespace {

constexpr size_t kPlaceholderSize = 2;

// A peer chooses the name, and the program may be the command interpreter, for which more than blanks end a word.
std::string AsOneArgument(std::string_view path) {
    const bool splits = path.find_first_of(" &^,;=") != path.npos;
    return splits ? '"' + std::string(path) + '"' : std::string(path);
}

}  // namespace

std::string CommandForFile(std::string_view command, std::string_view path) {
    const size_t first = command.find("%1");
    const size_t placeholder = first != command.npos ? first : command.find("%L");
    std::string line(command.substr(0, placeholder));
    if (placeholder == command.npos)
        return line + ' ' + AsOneArgument(path);

    const std::string_view rest = command.substr(placeholder + kPlaceholderSize);
    const bool insideQuotes = std::ranges::count(line, '"') % 2 != 0;
    if (insideQuotes)
        return line.append(path).append(rest);
    return line.append(AsOneArgument(path)).append(rest.substr(std::min(rest.find(' '), rest.size())));
}

std::string ProgramOfCommand(std::string_view command) {
    if (command.starts_with('"'))
        return std::string(command.substr(1, command.find('"', 1) - 1));
    const std::string_view program = command.substr(0, command.find_first_of("/%"));
    return std::string(program.substr(0, program.find_last_not_of(" \"") + 1));
}

}  // namespace qov
