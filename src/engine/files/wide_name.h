// Names in the form in which the system keeps them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qov {

inline std::wstring ToWideName(std::string_view name) {
    std::wstring wide(name.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, name.data(), name.size(), wide.data(), wide.size()));
    return wide;
}

// What the code page lacks becomes a question mark, which no name holds.
inline std::string FromWideName(std::wstring_view wide) {
    constexpr size_t kMaxBytesPerUnit = 3;
    const DWORD flags = GetACP() == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    std::string name(wide.size() * kMaxBytesPerUnit, '\0');
    name.resize(
        WideCharToMultiByte(CP_ACP, flags, wide.data(), wide.size(), name.data(), name.size(), nullptr, nullptr));
    return name.empty() && !wide.empty() ? "?" : name;
}

}  // namespace qov
