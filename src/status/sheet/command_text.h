// A transfer statement as the progress page has room for it.
#pragma once

#include <string>
#include <string_view>

namespace qov {

// The longest path, or pair of paths, that the page shows.
inline constexpr size_t kShownPathLength = 80;

// The text of a transfer's start record, with its two paths shortened when they are too long together.
std::string ShortenTransferText(std::string_view text);

}  // namespace qov
