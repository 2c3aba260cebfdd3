#include "status/sheet/command_text.h"

#include <array>

#include "engine/util/path.h"

namespace qov {

std::string ShortenTransferText(std::string_view text) {
    // The word and the first side, the first path, the second side, the second path.
    std::array<std::string_view, 4> pieces;
    std::string_view rest = text;
    for (std::string_view& piece : pieces) {
        const size_t quote = rest.find('"');
        if (quote == rest.npos)
            return std::string(text);
        piece = rest.substr(0, quote);
        rest.remove_prefix(quote + 1);
    }
    const auto [start, firstPath, middle, secondPath] = pieces;
    if (firstPath.size() + secondPath.size() <= kShownPathLength)
        return std::string(text);

    const std::string first = QovPathShorten(firstPath, kShownPathLength / 2);
    const std::string second = QovPathShorten(secondPath, kShownPathLength - first.size());
    return std::string(start) + '"' + first + '"' + std::string(middle) + '"' + second + '"';
}

}  // namespace qov
