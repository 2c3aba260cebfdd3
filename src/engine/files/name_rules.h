// What the system makes of a file name.
#pragma once

#include <windows.h>

#include <string_view>

namespace qov {

constexpr bool HasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// As a search matches, but by the long name alone: "*.htm" does not match page.html. Case is ignored, "name.*" also
// matches "name", and question marks before a dot or the end may match nothing.
bool NameMatchesPattern(std::string_view name, std::string_view pattern);

// Whether the text names an ordinary item directly in a folder, and that item only: it is no "..", device, stream or
// pattern, and does not end in a dot or a blank, which the system would drop.
bool IsPlainName(std::string_view name);

// Whether an entry that a search found in `folder` can be reached by its name: 0, ERROR_INVALID_NAME or
// ERROR_FILENAME_EXCED_RANGE.
[[nodiscard]] DWORD CheckReachable(std::string_view folder, std::string_view name);

}  // namespace qov
