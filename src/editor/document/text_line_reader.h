// The buffered line reader for script files and transfer logs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace qov {

struct TextLineReader {
    // Fills as much of the span as it has, and returns how much that was.
    std::function<size_t(std::span<char>)> read;
    std::array<char, 1000> buffer{};
    size_t fill = 0;
};

// The next line, or nothing at the end. Any run of CR and LF ends a line, so only the first can be empty. A line that
// is longer than the buffer comes in pieces.
std::optional<std::string> ReadTextLine(TextLineReader& reader);

}  // namespace qov
