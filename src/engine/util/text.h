// ANSI text: comparing, searching, trimming and matching. What is defined here in the header needs no Windows.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qov {

// Case is that of the ANSI code page. Negative, zero or positive.
int QovStrCmpI(std::string_view a, std::string_view b);
std::string QovStrUpr(std::string_view text);

// The first and the last position of a character, or npos. The second byte of a double-byte character is no match.
size_t QovStrChr(std::string_view text, char c);
size_t QovStrRChr(std::string_view text, char c);

// '*' matches any run of characters and '?' exactly one. Case is ignored.
bool QovWildcardMatch(std::string_view pattern, std::string_view text);

// As above for a name whose extension is kept apart; "*.*" also matches names without one.
bool QovNameFilterMatch(std::string_view name, std::string_view extension, std::string_view filter);

// Without leading and trailing blanks and tabs.
constexpr std::string_view QovStrTrim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// Without one leading and one trailing double quote.
constexpr std::string_view QovStrUnquote(std::string_view text) {
    if (text.starts_with('"'))
        text.remove_prefix(1);
    if (text.ends_with('"'))
        text.remove_suffix(1);
    return text;
}

// Up to the first blank.
constexpr std::string_view QovStrFirstWord(std::string_view text) {
    return text.substr(0, text.find(' '));
}

// The number that the text starts with, after any blanks: 0 when there is none, UINT32_MAX when it is too large.
inline uint32_t LeadingNumber(std::string_view text) {
    text = QovStrTrim(text);
    uint32_t number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc::result_out_of_range ? UINT32_MAX : number;
}

// Fills `bytes` from twice as many hexadecimal digits. False when one is missing or is no digit.
[[nodiscard]] constexpr bool QovHexToBytes(std::string_view hex, std::span<uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef0123456789ABCDEF";
    bool ok = hex.size() >= 2 * bytes.size();
    const auto digit = [&](size_t i) {
        const size_t found = i < hex.size() ? kDigits.find(hex[i]) : kDigits.npos;
        ok = ok && found != kDigits.npos;
        return found % 16;
    };
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(digit(2 * i) << 4 | digit(2 * i + 1));
    return ok;
}

}  // namespace qov
