// Text in the fixed-size character fields of packed records.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace qov {

// The field's text: up to its terminator, or all of it when it has none.
constexpr std::string_view FieldText(std::span<const char> field) {
    const std::string_view all(field.data(), field.size());
    return all.substr(0, all.find('\0'));
}

// Stores as much of the text as fits, and zeroes the rest. Only for text that is shown, never for a path.
constexpr void CopyTextCut(std::span<char> field, std::string_view text) {
    if (field.empty())
        return;
    text = text.substr(0, field.size() - 1);
    std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), '\0');
}

// Stores the text whole and zeroes the rest. When it does not fit, the field is left empty and the result is false.
[[nodiscard]] constexpr bool CopyText(std::span<char> field, std::string_view text) {
    const bool fits = text.size() < field.size();
    CopyTextCut(field, fits ? text : std::string_view());
    return fits;
}

}  // namespace qov
