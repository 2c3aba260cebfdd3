#include "common/text/parse_int.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "common/basics/strings.h"

namespace qov {
namespace {

using Number = KJParsed<uint64_t>;

constexpr unsigned kRadixMask = 0x3F;
constexpr unsigned kOctal = 8;
constexpr unsigned kDecimal = 10;
constexpr unsigned kHexadecimal = 16;
constexpr unsigned kMaxWidth = 64;
constexpr char kSeparator = '_';
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Walks either form of text as bytes; 0 at the end. Copy it to look ahead.
class Cursor {
public:
    explicit Cursor(std::string_view text) : narrow_(text) {}
    explicit Cursor(WideView text) : wide_(text) { SkipIgnored(); }

    uint8_t Peek() const {
        if (position_ < narrow_.size())
            return static_cast<uint8_t>(narrow_[position_]);
        const char32_t unit = position_ < wide_.size() ? wide_[position_] : 0;
        return unit == kReadsAsDelete ? kDelete : static_cast<uint8_t>(IsAscii(unit) ? unit : kInNoAlphabet);
    }

    void Advance() {
        taken_ = ++position_;
        SkipIgnored();
    }

    bool Accept(char character) {
        const bool matches = Peek() == character;
        if (matches)
            Advance();
        return matches;
    }

    void SkipBlanks() {
        while (Peek() != 0 && Peek() <= ' ')
            Advance();
    }

    size_t Taken() const { return taken_; }

private:
    static constexpr char32_t kIgnored = 0xFFFE;
    static constexpr char32_t kReadsAsDelete = 0xFFFF;
    static constexpr uint8_t kDelete = 0x7F;
    static constexpr uint8_t kInNoAlphabet = 0x80;

    void SkipIgnored() {
        while (position_ < wide_.size() && wide_[position_] == kIgnored)
            ++position_;
    }

    std::string_view narrow_;
    WideView wide_;
    size_t position_ = 0;
    size_t taken_ = 0;
};

struct Alphabet {
    unsigned bits;
    std::string_view letters;
    std::string_view aliases;  // pairs: a letter, and the one it stands for
    bool anyCase;

    std::optional<unsigned> ValueOf(uint8_t byte) const {
        char letter = anyCase ? AsciiUpper(static_cast<char>(byte)) : static_cast<char>(byte);
        for (size_t i = 0; i < aliases.size(); i += 2) {
            if (letter == aliases[i])
                letter = aliases[i + 1];
        }
        const size_t index = letters.find(letter);
        return index == letters.npos ? std::nullopt : std::optional(static_cast<unsigned>(index));
    }
};

constexpr Alphabet kLetterGroups{5, "0123456789ABCDEFGHKMNPQRSTUVWXYZ", "O0I1J1L1", true};
constexpr Alphabet kHexBytes{4, "0123456789ABCDEF", "O0L1", true};
constexpr Alphabet kBase32{5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", "0O1L", true};
constexpr Alphabet kBase64{6, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", "-+_/~/", false};

// The most bits that are whole bytes and whole characters at once.
constexpr unsigned kBase32Width64 = 40;
constexpr unsigned kBase64Width64 = 48;
constexpr unsigned kBase64Width32 = 24;

constexpr uint64_t LowBits(unsigned count) {
    return count >= kMaxWidth ? UINT64_MAX : (uint64_t{1} << count) - 1;
}

// Not below the radix for a character that is no digit.
size_t DigitValue(uint8_t character) {
    return kDigits.find(AsciiUpper(static_cast<char>(character)));
}

unsigned KJParseMaxDigits(unsigned valueBits, bool isSigned, unsigned radix) {
    // radix^n reaches the largest magnitude exactly when that less one has no more than n digits.
    const uint64_t largest = LowBits(valueBits) + isSigned;
    unsigned digits = 0;
    for (uint64_t rest = largest - 1; rest != 0; rest /= radix)
        ++digits;
    return digits;
}

uint64_t KJParseReverseBytes(unsigned width, uint64_t value) {
    if (width <= CHAR_BIT)
        return value;
    uint64_t reversed = value & LowBits(width % CHAR_BIT);
    value >>= width % CHAR_BIT;
    for (unsigned i = 0; i < width / CHAR_BIT; ++i, value >>= CHAR_BIT)
        reversed = reversed << CHAR_BIT | (value & UINT8_MAX);
    return reversed;
}

// A number that overflows after a separator is taken to have ended at that separator.
Number KJParseRadixDigits(Cursor text, unsigned radix, unsigned maxDigits) {
    Number number;
    Number atSeparator;
    for (unsigned count = 1; DigitValue(text.Peek()) < radix; ++count) {
        const size_t digit = DigitValue(text.Peek());
        if (number.value > (UINT64_MAX - digit) / radix || (atSeparator && count > maxDigits))
            return atSeparator;
        text.Advance();
        number = {number.value * radix + digit, text.Taken()};
        if (text.Accept(kSeparator) && !atSeparator)
            atSeparator = number;
    }
    return number;
}

Number KJParseBitString(Cursor text, unsigned width) {
    constexpr std::string_view kZeros = " 0Oo-_";
    Number number;
    for (unsigned left = width; left > 0 && text.Peek() != 0;) {
        const uint8_t character = text.Peek();
        text.Advance();
        if (character < ' ')
            continue;
        const uint64_t bit = kZeros.find(static_cast<char>(character)) == kZeros.npos;
        number = {number.value | bit << --left, text.Taken()};
    }
    return {KJParseReverseBytes(width, number.value), number.length};
}

// Skips what is not in the alphabet.
std::optional<uint64_t> TakeLetter(Cursor& text, const Alphabet& alphabet) {
    while (text.Peek() != 0) {
        const auto value = alphabet.ValueOf(text.Peek());
        text.Advance();
        if (value)
            return *value;
    }
    return std::nullopt;
}

// The first character is the lowest.
Number KJParseLetterGroups(Cursor text, unsigned width) {
    Number number;
    for (unsigned filled = 0; filled < width; filled += kLetterGroups.bits) {
        const auto group = TakeLetter(text, kLetterGroups);
        if (!group)
            break;
        if (*group > LowBits(width - filled))
            return {};
        number = {number.value | *group << filled, text.Taken()};
    }
    return number;
}

// The first decoded byte is the lowest.
Number KJParseBitGroups(Cursor text, unsigned width, const Alphabet& alphabet) {
    Number number;
    unsigned filled = 0;
    while (filled < width) {
        const auto group = TakeLetter(text, alphabet);
        if (!group)
            return {KJParseReverseBytes(width, number.value), number.length};
        filled += alphabet.bits;
        if (filled > width && (*group & LowBits(filled - width)) != 0)
            return {};
        const uint64_t placed = filled > width ? *group >> (filled - width) : *group << (width - filled);
        number = {number.value | placed, text.Taken()};
    }
    while (filled % CHAR_BIT != 0 && text.Accept('='))
        filled += alphabet.bits;
    return {KJParseReverseBytes(width, number.value), text.Taken()};
}

// After a leading zero: "08" is decimal, for it could not be octal, but "089" is taken for a slip and stays octal.
unsigned RadixAfterZero(Cursor text) {
    text.Accept(kSeparator);
    if (!text.Accept('8') && !text.Accept('9'))
        return kOctal;
    text.Accept(kSeparator);
    return DigitValue(text.Peek()) < kDecimal ? kOctal : kDecimal;
}

// Takes a "0x" off the text.
unsigned SettleRadix(Cursor& text, unsigned radix) {
    Cursor ahead = text;
    const bool zero = ahead.Accept('0');
    const bool mayBeHex = radix == KJ_RADIX_AUTO || radix == kHexadecimal || radix == KJ_RADIX_HEX_BYTES;
    if (zero && mayBeHex && (ahead.Accept('x') || ahead.Accept('X'))) {
        text = ahead;
        return kHexadecimal;
    }
    if (radix != KJ_RADIX_AUTO)
        return radix;
    return zero ? RadixAfterZero(ahead) : kDecimal;
}

Number ReadMagnitude(Cursor text, unsigned radix, unsigned width, bool isSigned) {
    const bool full = width == kMaxWidth;
    switch (radix) {
    case KJ_RADIX_LETTER_GROUPS: return KJParseLetterGroups(text, full ? kBase32Width64 : width);
    case KJ_RADIX_HEX_BYTES: return KJParseBitGroups(text, width, kHexBytes);
    case KJ_RADIX_BASE32: return KJParseBitGroups(text, full ? kBase32Width64 : width, kBase32);
    case KJ_RADIX_BASE64:
        return KJParseBitGroups(text, full ? kBase64Width64 : width == kMaxWidth / 2 ? kBase64Width32 : width, kBase64);
    }
    if (radix > kDigits.size())
        return {};
    return KJParseRadixDigits(text, radix, KJParseMaxDigits(width - isSigned, isSigned, radix));
}

Number KJParseIntCore(unsigned width, bool isSigned, Cursor text, int32_t flags) {
    const uint32_t bits = flags < 0 ? 0u - static_cast<uint32_t>(flags) : static_cast<uint32_t>(flags);
    unsigned radix = bits & kRadixMask;
    if (flags < 0) {
        isSigned = !isSigned;
        if (radix == KJ_RADIX_BIT_STRING)
            radix = KJ_RADIX_AUTO;
    }
    if (const unsigned limit = bits / KJParseWidth(1) & UINT8_MAX; limit != 0)
        width = std::min(width, limit);
    if (radix == KJ_RADIX_BIT_STRING)
        return KJParseBitString(text, width);
    isSigned = isSigned && radix != KJ_RADIX_BASE64;

    text.SkipBlanks();
    const bool negative = isSigned && text.Accept('-');
    if (isSigned && !negative)
        text.Accept('+');
    text.SkipBlanks();

    radix = SettleRadix(text, radix);
    const Number number = ReadMagnitude(text, radix, width, isSigned);
    if (number.value > LowBits(width - isSigned) + negative)
        return {};
    return {negative ? 0 - number.value : number.value, number.length};
}

template <class Integer, class View>
KJParsed<Integer> Parse(View text, int32_t flags) {
    const Number number = KJParseIntCore(sizeof(Integer) * CHAR_BIT, std::is_signed_v<Integer>, Cursor(text), flags);
    return {static_cast<Integer>(number.value), number.length};
}

}  // namespace

KJParsed<uint64_t> KJParseUInt64(std::string_view text, int32_t flags) {
    return Parse<uint64_t>(text, flags);
}

KJParsed<int64_t> KJParseInt64(std::string_view text, int32_t flags) {
    return Parse<int64_t>(text, flags);
}

KJParsed<uint32_t> KJParseUInt32(std::string_view text, int32_t flags) {
    return Parse<uint32_t>(text, flags);
}

KJParsed<int32_t> KJParseInt32(std::string_view text, int32_t flags) {
    return Parse<int32_t>(text, flags);
}

KJParsed<uint64_t> KJParseUInt64W(WideView text, int32_t flags) {
    return Parse<uint64_t>(text, flags);
}

KJParsed<int64_t> KJParseInt64W(WideView text, int32_t flags) {
    return Parse<int64_t>(text, flags);
}

KJParsed<uint32_t> KJParseUInt32W(WideView text, int32_t flags) {
    return Parse<uint32_t>(text, flags);
}

KJParsed<int32_t> KJParseInt32W(WideView text, int32_t flags) {
    return Parse<int32_t>(text, flags);
}

}  // namespace qov
