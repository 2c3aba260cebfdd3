#include "common/text/formatter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "common/text/line_end_layer.h"

namespace qov {
namespace {

// The form of a text argument is told by a width in bits, or by one of three codes that defer to the call.
constexpr unsigned kAnsiWidth = 0;
constexpr unsigned kLowerDefault = 1;
constexpr unsigned kUpperDefault = 2;
constexpr unsigned kFormatsOwn = 3;
constexpr unsigned k7BitWidth = 7;
constexpr unsigned kUtf8Width = 8;
constexpr unsigned kUtf16Width = 16;
constexpr unsigned kUtf32Width = 32;

constexpr unsigned kDefaultBits = 32;
constexpr unsigned kMaxBits = 64;

constexpr unsigned WidthOf(KJTextForm form) {
    constexpr unsigned kWidths[] = {kAnsiWidth, kUtf8Width, kUtf16Width, kUtf32Width};
    return kWidths[static_cast<size_t>(form)];
}

struct SizePrefix {
    std::string_view letters;
    std::optional<unsigned> integerBits;
    std::optional<unsigned> textWidth;
};

// The longer of two that start alike comes first.
constexpr SizePrefix kSizePrefixes[] = {
    {"hh", 8, kUtf8Width},  {"h", 16, kUtf8Width},  {"ll", 64, kUtf32Width}, {"l", 32, kUtf16Width},
    {"L", 64, kUtf32Width}, {"q", 64, kUtf32Width}, {"j", 64, {}},           {"z", 32, {}},
    {"Z", 32, {}},          {"t", 32, {}},          {"w", {}, kUtf16Width},
};

struct IntegerStyle {
    std::string_view letters;
    std::string_view digits;
    std::string_view alternatePrefix;
    bool isSigned = false;
};

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kOctalPrefix = "0";
constexpr IntegerStyle kIntegerStyles[] = {
    {"diD", kDecimalDigits, "", true}, {"uU", kDecimalDigits, ""},       {"oO", "01234567", kOctalPrefix},
    {"xp", "0123456789abcdef", "0x"},  {"XP", "0123456789ABCDEF", "0X"}, {"b", "01", ""},
};

// What stands between a "%" and its conversion letter.
struct Field {
    bool leftJustified = false;
    bool zeroPadded = false;
    bool alternate = false;
    bool sawWidth = false;
    bool sawPrecision = false;
    std::string_view sign;
    int64_t width = 0;
    int64_t precision = -1;
    unsigned integerBits = kDefaultBits;
    std::optional<unsigned> textWidth;
};

// Text of any form: `width` tells what the units are.
struct AnyText {
    const void* units;
    size_t length;
    unsigned width;

    template <class Char>
    std::basic_string_view<Char> As() const {
        return {static_cast<const Char*>(units), length};
    }

    char32_t operator[](size_t index) const {
        if (width <= kUtf8Width)
            return static_cast<uint8_t>(static_cast<const char*>(units)[index]);
        return width <= kUtf16Width ? static_cast<const WideChar*>(units)[index]
                                    : static_cast<const char32_t*>(units)[index];
    }

    AnyText Slice(size_t start, size_t end) const {
        const size_t unitSize = width <= kUtf8Width ? 1 : width <= kUtf16Width ? sizeof(WideChar) : sizeof(char32_t);
        return {static_cast<const char*>(units) + start * unitSize, end - start, width};
    }

    AnyText UpToTerminator() const {
        size_t end = 0;
        while (end < length && (*this)[end] != 0)
            ++end;
        return Slice(0, end);
    }
};

AnyText Text7Bit(std::string_view text) {
    return {text.data(), text.size(), k7BitWidth};
}

bool IsOneOf(char32_t unit, std::string_view letters) {
    return IsAscii(unit) && letters.find(static_cast<char>(unit)) != letters.npos;
}

class KJFormatEngine {
public:
    KJFormatEngine(KJFormatSink& sink, AnyText format, KJFormatForms forms, va_list arguments)
        : sink_(sink), format_(format.UpToTerminator()), forms_(forms) {
        va_copy(arguments_, arguments);
    }
    ~KJFormatEngine() { va_end(arguments_); }

    bool Run() {
        while (Peek() != 0) {
            const size_t start = position_;
            while (Peek() != 0 && Peek() != '%')
                ++position_;
            if (!Put(format_.Slice(start, position_)) || (Accept("%") && !Convert()))
                return false;
        }
        return true;
    }

private:
    char32_t Peek(size_t ahead = 0) const {
        return position_ + ahead < format_.length ? format_[position_ + ahead] : 0;
    }
    bool AtDigit() const { return IsOneOf(Peek(), kDecimalDigits); }

    bool Accept(std::string_view letters) {
        for (size_t i = 0; i < letters.size(); ++i) {
            if (Peek(i) != static_cast<char32_t>(letters[i]))
                return false;
        }
        position_ += letters.size();
        return true;
    }

    int64_t ReadNumber() {
        int64_t number = 0;
        for (; AtDigit(); ++position_)
            number = std::min<int64_t>(number * std::ssize(kDecimalDigits) + (Peek() - '0'), INT32_MAX);
        return number;
    }

    bool ReadFlag(Field& field) {
        switch (Peek()) {
        case '-': field.leftJustified = true; break;
        case '0': field.zeroPadded = true; break;
        case '#': field.alternate = true; break;
        case ' ': field.sign = " "; break;
        case '+': field.sign = "+"; break;
        default: return false;
        }
        ++position_;
        return true;
    }

    bool ReadWidth(Field& field) {
        if (field.sawWidth || field.sawPrecision || (!AtDigit() && Peek() != '*'))
            return false;
        const int64_t width = Accept("*") ? va_arg(arguments_, int32_t) : ReadNumber();
        field.sawWidth = true;
        field.width = std::abs(width);
        field.leftJustified ^= width < 0;
        return true;
    }

    bool ReadPrecision(Field& field) {
        if (field.sawPrecision || !Accept("."))
            return false;
        field.sawPrecision = true;
        field.precision = Accept("*") ? va_arg(arguments_, int32_t) : ReadNumber();
        return true;
    }

    bool ReadSize(Field& field) {
        if (Accept("I")) {
            const int64_t bits = AtDigit() ? ReadNumber() : INT32_MAX;
            if (bits <= kMaxBits)
                field.textWidth = static_cast<unsigned>(bits);
            field.integerBits = bits > 0 && bits <= kMaxBits ? static_cast<unsigned>(bits) : kDefaultBits;
            return true;
        }
        for (const SizePrefix& prefix : kSizePrefixes) {
            if (Accept(prefix.letters)) {
                field.integerBits = prefix.integerBits.value_or(field.integerBits);
                field.textWidth = prefix.textWidth ? prefix.textWidth : field.textWidth;
                return true;
            }
        }
        return false;
    }

    bool Convert() {
        Field field;
        while (ReadFlag(field) || ReadWidth(field) || ReadPrecision(field) || ReadSize(field)) {
        }
        const char32_t letter = Peek();
        if (letter == 0)
            return true;
        ++position_;
        if (IsOneOf(letter, "pP")) {
            field.zeroPadded = true;
            field.integerBits = kDefaultBits;
        }
        for (const IntegerStyle& style : kIntegerStyles) {
            if (IsOneOf(letter, style.letters))
                return PutInteger(field, style);
        }
        if (!IsOneOf(letter, "cCsS"))
            return Put(format_.Slice(position_ - 1, position_));
        field.zeroPadded = false;
        const unsigned width = Resolve(field.textWidth.value_or(IsOneOf(letter, "cs") ? kLowerDefault : kUpperDefault));
        return IsOneOf(letter, "sS") ? PutString(field, width) : PutCharacter(field, width);
    }

    unsigned Resolve(unsigned width) const {
        switch (width) {
        case kLowerDefault: return WidthOf(forms_.lower);
        case kUpperDefault: return WidthOf(forms_.upper);
        case kFormatsOwn: return format_.width;
        default: return width;
        }
    }

    bool PutInteger(Field field, const IntegerStyle& style) {
        uint64_t value = field.integerBits == kMaxBits ? va_arg(arguments_, uint64_t) : va_arg(arguments_, uint32_t);
        if (style.isSigned && (value >> (field.integerBits - 1) & 1)) {
            value = 0 - value;
            field.sign = "-";
        }
        value &= UINT64_MAX >> (kMaxBits - field.integerBits);
        if (field.alternate && !style.alternatePrefix.empty() && (value != 0 || style.alternatePrefix != kOctalPrefix))
            field.sign = style.alternatePrefix;

        std::array<char, kMaxBits> buffer;
        auto first = buffer.end();
        do {
            *--first = style.digits[static_cast<size_t>(value % style.digits.size())];
            value /= style.digits.size();
        } while (value != 0);
        const std::string_view digits(first, buffer.end());
        return PutField(field, Text7Bit(digits), std::max<int64_t>(field.precision - std::ssize(digits), 0));
    }

    bool PutString(const Field& field, unsigned width) {
        const void* const units = va_arg(arguments_, const void*);
        AnyText text = units ? AnyText{units, SIZE_MAX, width} : Text7Bit("(null)");
        if (field.precision >= 0)
            text.length = std::min(text.length, static_cast<size_t>(field.precision));
        return PutField(field, text.UpToTerminator(), 0);
    }

    bool PutCharacter(const Field& field, unsigned width) {
        const char32_t full =
            va_arg(arguments_, uint32_t) & UINT32_MAX >> (kUtf32Width - std::clamp(width, kUtf8Width, kUtf32Width));
        const auto wide = static_cast<WideChar>(full);
        const auto byte = static_cast<char>(full);
        const void* const unit = width <= kUtf8Width    ? static_cast<const void*>(&byte)
                                 : width <= kUtf16Width ? static_cast<const void*>(&wide)
                                                        : &full;
        return PutField(field, {unit, full != 0 ? 1u : 0u, width}, 0);
    }

    bool PutField(const Field& field, AnyText text, int64_t zeros) {
        const int64_t pad =
            std::max<int64_t>(field.width - static_cast<int64_t>(text.length) - zeros - std::ssize(field.sign), 0);
        const int64_t after = field.leftJustified ? pad : 0;
        const int64_t before = field.leftJustified || field.zeroPadded ? 0 : pad;
        return Repeat(' ', before) && Put(Text7Bit(field.sign)) && Repeat('0', zeros + pad - before - after) &&
               Put(text) && Repeat(' ', after);
    }

    bool Repeat(char character, int64_t count) { return sink_.PutRepeat(character, static_cast<size_t>(count)); }

    bool Put(AnyText text) {
        if (text.width < k7BitWidth)
            return sink_.PutAnsi(text.As<char>());
        if (text.width == k7BitWidth)
            return sink_.Put7Bit(text.As<char>());
        if (text.width == kUtf8Width)
            return sink_.PutUtf8(text.As<char>());
        return text.width <= kUtf16Width ? sink_.PutUtf16(text.As<WideChar>()) : sink_.PutUtf32(text.As<char32_t>());
    }

    LineEndLayer sink_;
    const AnyText format_;
    const KJFormatForms forms_;
    va_list arguments_;
    size_t position_ = 0;
};

template <class View>
bool FormatIn(KJTextForm form, KJFormatSink& sink, View format, KJFormatForms forms, va_list arguments) {
    return !format.empty() &&
           KJFormatEngine(sink, {format.data(), format.size(), WidthOf(form)}, forms, arguments).Run();
}

}  // namespace

bool KJFormatV(KJFormatSink& sink, std::string_view format, KJFormatForms forms, va_list arguments) {
    return FormatIn(KJTextForm::Ansi, sink, format, forms, arguments);
}

bool KJFormatV(KJFormatSink& sink, std::u8string_view format, KJFormatForms forms, va_list arguments) {
    return FormatIn(KJTextForm::Utf8, sink, format, forms, arguments);
}

bool KJFormatV(KJFormatSink& sink, WideView format, KJFormatForms forms, va_list arguments) {
    return FormatIn(KJTextForm::Utf16, sink, format, forms, arguments);
}

bool KJFormatV(KJFormatSink& sink, std::u32string_view format, KJFormatForms forms, va_list arguments) {
    return FormatIn(KJTextForm::Utf32, sink, format, forms, arguments);
}

}  // namespace qov
