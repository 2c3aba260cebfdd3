#include "engine/files/name_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/basics/strings.h"
#include "engine/files/wide_name.h"
#include "engine/util/path.h"
#include "engine/util/text.h"

namespace qov {
namespace {

std::wstring FoldCase(std::string_view name) {
    std::wstring wide = ToWideName(name);
    CharUpperBuffW(wide.data(), wide.size());
    return wide;
}

bool IsDeviceName(std::string_view name) {
    // An extension makes no difference, nor do blanks before it.
    const std::string_view base = QovStrTrim(name.substr(0, name.find('.')));
    for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (EqualsIgnoringCase(base, device))
            return true;
    }
    for (const std::string_view port : {"COM", "LPT"}) {
        if (!StartsWithIgnoringCase(base, port))
            continue;
        constexpr std::wstring_view kDigits = L"123456789\u00B9\u00B2\u00B3";
        const std::wstring number = ToWideName(base.substr(port.size()));
        return number.size() == 1 && kDigits.find(number[0]) != kDigits.npos;
    }
    return false;
}

}  // namespace

bool NameMatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    const std::wstring text = FoldCase(name);

    // reached[i]: the pattern so far can match the first i characters. This never backtracks.
    std::vector<bool> reached(text.size() + 1);
    reached[0] = true;
    for (const wchar_t symbol : FoldCase(pattern)) {
        std::vector<bool> next(reached.size());
        for (size_t i = 0; i < next.size(); ++i) {
            const bool atEnd = i == text.size();
            const bool takesOne = i > 0 && reached[i - 1] && (symbol == L'?' || symbol == text[i - 1]);
            const bool takesNone =
                symbol == L'?' ? atEnd || text[i] == L'.' : symbol == L'.' && atEnd && text.find(L'.') == text.npos;
            next[i] = symbol == L'*' ? reached[i] || (i > 0 && next[i - 1]) : takesOne || (takesNone && reached[i]);
        }
        reached.swap(next);
    }
    return reached.back();
}

bool IsPlainName(std::string_view name) {
    // None of these can be the second byte of a double-byte character, as a backslash can.
    constexpr std::string_view kReserved = "/:*?\"<>";
    const bool hasControl = std::ranges::any_of(name, [](char c) { return static_cast<uint8_t>(c) < ' '; });
    return !name.empty() && !hasControl && name.find_first_of(kReserved) == name.npos &&
           QovStrChr(name, '\\') == name.npos && !name.ends_with('.') && !name.ends_with(' ') && !IsDeviceName(name);
}

DWORD CheckReachable(std::string_view folder, std::string_view name) {
    if (!IsPlainName(name))
        return ERROR_INVALID_NAME;
    return folder.size() + name.size() < kPathSize ? ERROR_SUCCESS : ERROR_FILENAME_EXCED_RANGE;
}

}  // namespace qov
