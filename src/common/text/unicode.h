// Conversions and copies between ASCII and the three Unicode encodings, by the library's own code.
//
// All of them read up to the source's end or first zero unit, write whole characters for as long as they fit in front
// of a terminator, and return how many units precede it. What cannot be converted becomes an "X".
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace qov {

// A UTF-16 unit: wchar_t wherever that has 16 bits.
using WideChar = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using WideView = std::basic_string_view<WideChar>;

constexpr char kReplacement = 'X';
constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool IsAscii(char32_t character) {
    return character < 0x80;
}

constexpr bool IsUtf8Continuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool StartsWithSurrogatePair(WideView text) {
    return text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]);
}

// Each takes one character off a text that is not empty; nothing when what it took was not a valid one.
std::optional<char32_t> TakeUtf8(std::string_view& text);
std::optional<char32_t> TakeUtf16(WideView& text);

// The units in front of the first zero, but no more than max; 0 for null.
template <class Char>
size_t KJTextLength(const Char* text, size_t max) {
    size_t length = 0;
    while (text && length < max && text[length] != 0)
        ++length;
    return length;
}

template <class Char>
std::basic_string_view<Char> UpToTerminator(std::basic_string_view<Char> text) {
    return text.substr(0, text.find(Char{}));
}

// Unit for unit. The source may lie in the destination.
template <class Char>
size_t KJTextCopy(std::span<Char> dst, std::type_identity_t<std::basic_string_view<Char>> src) {
    if (dst.empty())
        return 0;
    const size_t length = KJTextLength(src.data(), std::min(src.size(), dst.size() - 1));
    std::char_traits<Char>::move(dst.data(), src.data(), length);
    dst[length] = 0;
    return length;
}

size_t KJAsciiToAnsi(std::span<char> dst, std::string_view src);
size_t KJAsciiToWide(std::span<WideChar> dst, std::string_view src);
size_t KJUtf8ToWide(std::span<WideChar> dst, std::string_view src);
size_t KJUtf32ToWide(std::span<WideChar> dst, std::u32string_view src);
size_t KJWideToUtf8(std::span<char> dst, WideView src);

// The last resort of the code-page conversions: one byte for each character, and byte-order marks dropped.
size_t KJUtf8ToAscii(std::span<char> dst, std::string_view src);
size_t KJWideToAscii(std::span<char> dst, WideView src);
size_t KJUtf32ToAscii(std::span<char> dst, std::u32string_view src);

}  // namespace qov
