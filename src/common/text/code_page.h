// Conversions to and from ANSI text, and into either native form. The rules of unicode.h hold here too.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string_view>

#include "common/system/native.h"
#include "common/text/unicode.h"

namespace qov {

// What the library takes ANSI text to be. CP_UTF8 is converted by its own code, all others by the system.
struct KJCodePage {
    UINT id;
};

// Every Unicode code page, and none at all, counts as UTF-8.
KJCodePage SelectCodePage(UINT systemCodePage);

// That of the process.
KJCodePage KJCodePageInit();

size_t KJAnsiToWide(std::span<wchar_t> dst, std::string_view src, KJCodePage page = KJCodePageInit());

// These skip leading byte-order marks.
size_t KJWideToAnsi(std::span<char> dst, std::wstring_view src, KJCodePage page = KJCodePageInit());
size_t KJUtf8ToAnsi(std::span<char> dst, std::string_view src);
size_t KJUtf32ToAnsi(std::span<char> dst, std::u32string_view src);

template <class Char>
size_t KJTextFromAscii(std::span<Char> dst, std::string_view src) {
    return Native<Char>(KJAsciiToAnsi, KJAsciiToWide)(dst, src);
}

template <class Char>
size_t KJTextFromUtf8(std::span<Char> dst, std::string_view src) {
    return Native<Char>(KJUtf8ToAnsi, KJUtf8ToWide)(dst, src);
}

template <class Char>
size_t KJTextFromUtf32(std::span<Char> dst, std::u32string_view src) {
    return Native<Char>(KJUtf32ToAnsi, KJUtf32ToWide)(dst, src);
}

template <class Char>
size_t KJTextFromAnsi(std::span<Char> dst, std::string_view src) {
    if constexpr (kIsWide<Char>)
        return KJAnsiToWide(dst, src);
    else
        return KJTextCopy(dst, src);
}

template <class Char>
size_t KJTextFromUtf16(std::span<Char> dst, std::wstring_view src) {
    if constexpr (kIsWide<Char>)
        return KJTextCopy(dst, src);
    else
        return KJWideToAnsi(dst, src);
}

}  // namespace qov
