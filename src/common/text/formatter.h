// The library's printf-like formatter. Format and string arguments may be in any of four text forms, and every lone
// line feed is written as CR LF.
//
// It knows d i D u U o O x X b p P c C s S and the sizes hh h l ll L q j z Z t w I and I<bits>; any other conversion is
// written as itself. Unlike printf it writes a sign for every conversion that is given one, writes "0x0" for %#x of
// zero, and lets a negative * width undo a "-".
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

#include "common/text/unicode.h"

namespace qov {

enum class KJTextForm { Ansi, Utf8, Utf16, Utf32 };

// What a string or character argument is when the format gives it no size.
struct KJFormatForms {
    KJTextForm lower;  // %s and %c
    KJTextForm upper;  // %S and %C
};

// Each operation returns false to refuse the output.
class KJFormatSink {
public:
    virtual bool PutChar(char32_t character) = 0;
    virtual bool PutRepeat(char32_t character, size_t count) = 0;
    virtual bool Put7Bit(std::string_view text) = 0;
    virtual bool PutAnsi(std::string_view text) = 0;
    virtual bool PutUtf8(std::string_view text) = 0;
    virtual bool PutUtf16(WideView text) = 0;
    virtual bool PutUtf32(std::u32string_view text) = 0;

protected:
    ~KJFormatSink() = default;
};

// False for an empty format, and as soon as the sink refuses. A format ends at its first zero unit at the latest.
bool KJFormatV(KJFormatSink& sink, std::string_view format, KJFormatForms forms, va_list arguments);
bool KJFormatV(KJFormatSink& sink, std::u8string_view format, KJFormatForms forms, va_list arguments);
bool KJFormatV(KJFormatSink& sink, WideView format, KJFormatForms forms, va_list arguments);
bool KJFormatV(KJFormatSink& sink, std::u32string_view format, KJFormatForms forms, va_list arguments);

}  // namespace qov
