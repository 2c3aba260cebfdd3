#include "editor/document/text_line_reader.h"

#include <algorithm>
#include <string_view>

namespace qov {
namespace {

constexpr std::string_view kLineEnds = "\r\n";

std::string_view Refill(TextLineReader& reader) {
    if (reader.fill < reader.buffer.size())
        reader.fill += reader.read(std::span(reader.buffer).subspan(reader.fill));
    return {reader.buffer.data(), reader.fill};
}

// Drops up to `count` characters, and returns how many there were.
size_t Consume(TextLineReader& reader, size_t count) {
    count = std::min(count, reader.fill);
    reader.fill -= count;
    std::char_traits<char>::move(reader.buffer.data(), reader.buffer.data() + count, reader.fill);
    return count;
}

}  // namespace

std::optional<std::string> ReadTextLine(TextLineReader& reader) {
    const std::string_view data = Refill(reader);
    if (data.empty())
        return std::nullopt;
    std::string line(data.substr(0, data.find_first_of(kLineEnds)));
    Consume(reader, line.size());
    while (Consume(reader, Refill(reader).find_first_not_of(kLineEnds)) != 0) {
    }
    return line;
}

}  // namespace qov
