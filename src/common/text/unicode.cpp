#include "common/text/unicode.h"

#include <array>
#include <bit>
#include <cstdint>

namespace qov {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kHighSurrogateBase = 0xD800;
constexpr char32_t kLowSurrogateBase = 0xDC00;
constexpr unsigned kSurrogateBits = 10;

constexpr unsigned kContinuationBits = 6;
constexpr char32_t kContinuationMask = (1 << kContinuationBits) - 1;
constexpr char32_t kContinuationMark = 0x80;

// By the number of bytes in a sequence. Those of five and six are taken whole, but are never valid.
constexpr char32_t kLeastUtf8Value[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

std::optional<char32_t> Validated(char32_t value) {
    if (value > kLastCharacter || IsHighSurrogate(value) || IsLowSurrogate(value))
        return std::nullopt;
    return value;
}

template <class Char>
char32_t TakeUnit(std::basic_string_view<Char>& text) {
    const auto unit = static_cast<std::make_unsigned_t<Char>>(text.front());
    text.remove_prefix(1);
    return unit;
}

std::optional<char32_t> TakeAscii(std::string_view& text) {
    const char32_t byte = TakeUnit(text);
    return IsAscii(byte) ? std::optional(byte) : std::nullopt;
}

std::optional<char32_t> TakeUtf32(std::u32string_view& text) {
    return Validated(TakeUnit(text));
}

// Does not decode: a lead byte stands for its character, and a continuation byte for nothing.
std::optional<char32_t> TakeUtf8Roughly(std::string_view& text) {
    if (text.starts_with(kUtf8ByteOrderMark) || IsUtf8Continuation(text.front())) {
        text.remove_prefix(1);
        return kByteOrderMark;
    }
    return TakeAscii(text);
}

template <class Char>
struct Units {
    std::array<Char, 4> units{};
    size_t count = 0;

    void Add(char32_t unit) { units[count++] = static_cast<Char>(unit); }
};

Units<char> EncodeAscii(char32_t character) {
    Units<char> encoded;
    if (character != kByteOrderMark)
        encoded.Add(IsAscii(character) ? character : kReplacement);
    return encoded;
}

Units<char> EncodeUtf8(char32_t character) {
    unsigned continuations = 0;
    while (character >= kLeastUtf8Value[continuations + 2])
        ++continuations;
    const char32_t leadMark = continuations == 0 ? 0 : 0xFF80 >> continuations;
    Units<char> encoded;
    encoded.Add(leadMark | character >> continuations * kContinuationBits);
    while (continuations-- > 0)
        encoded.Add(kContinuationMark | (character >> continuations * kContinuationBits & kContinuationMask));
    return encoded;
}

Units<WideChar> EncodeUtf16(char32_t character) {
    Units<WideChar> encoded;
    if (character < kFirstPaired) {
        encoded.Add(character);
    } else {
        encoded.Add(kHighSurrogateBase + ((character - kFirstPaired) >> kSurrogateBits));
        encoded.Add(kLowSurrogateBase + character % (1 << kSurrogateBits));
    }
    return encoded;
}

template <class To, class View>
size_t Convert(std::span<To> dst, View src, std::optional<char32_t> (*take)(View&), Units<To> (*encode)(char32_t)) {
    if (dst.empty())
        return 0;
    size_t length = 0;
    while (!src.empty() && src.front() != 0) {
        const Units<To> encoded = encode(take(src).value_or(kReplacement));
        if (length + encoded.count >= dst.size())
            break;
        std::copy_n(encoded.units.begin(), encoded.count, dst.data() + length);
        length += encoded.count;
    }
    dst[length] = 0;
    return length;
}

}  // namespace

std::optional<char32_t> TakeUtf8(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(TakeUnit(text));
    const auto size = static_cast<size_t>(std::countl_one(lead));
    if (size == 0)
        return lead;
    if (size == 1 || size >= std::size(kLeastUtf8Value))
        return std::nullopt;
    char32_t value = lead & (INT8_MAX >> size);
    for (size_t taken = 1; taken < size; ++taken) {
        if (text.empty() || !IsUtf8Continuation(text.front()))
            return std::nullopt;
        value = value << kContinuationBits | (TakeUnit(text) & kContinuationMask);
    }
    return value < kLeastUtf8Value[size] ? std::nullopt : Validated(value);
}

std::optional<char32_t> TakeUtf16(WideView& text) {
    if (!StartsWithSurrogatePair(text))
        return Validated(TakeUnit(text));
    const char32_t high = TakeUnit(text) - kHighSurrogateBase;
    return kFirstPaired + (high << kSurrogateBits) + (TakeUnit(text) - kLowSurrogateBase);
}

size_t KJAsciiToAnsi(std::span<char> dst, std::string_view src) {
    return Convert(dst, src, TakeAscii, EncodeAscii);
}

size_t KJAsciiToWide(std::span<WideChar> dst, std::string_view src) {
    return Convert(dst, src, TakeAscii, EncodeUtf16);
}

size_t KJUtf8ToWide(std::span<WideChar> dst, std::string_view src) {
    return Convert(dst, src, TakeUtf8, EncodeUtf16);
}

size_t KJUtf32ToWide(std::span<WideChar> dst, std::u32string_view src) {
    return Convert(dst, src, TakeUtf32, EncodeUtf16);
}

size_t KJWideToUtf8(std::span<char> dst, WideView src) {
    return Convert(dst, src, TakeUtf16, EncodeUtf8);
}

size_t KJUtf8ToAscii(std::span<char> dst, std::string_view src) {
    return Convert(dst, src, TakeUtf8Roughly, EncodeAscii);
}

size_t KJWideToAscii(std::span<char> dst, WideView src) {
    return Convert(dst, src, TakeUtf16, EncodeAscii);
}

size_t KJUtf32ToAscii(std::span<char> dst, std::u32string_view src) {
    return Convert(dst, src, TakeUtf32, EncodeAscii);
}

}  // namespace qov
