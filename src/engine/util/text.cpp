#include "engine/util/text.h"

#include <windows.h>

#include <array>
#include <numeric>

#include "engine/util/path.h"

namespace qov {
namespace {

// What the ANSI code page says about each byte. Sorting and matching ask too often to call the system each time.
struct CodePage {
    std::array<char, 256> upper{};
    std::array<bool, 256> leads{};

    CodePage() {
        std::iota(upper.begin(), upper.end(), '\0');
        for (size_t byte = 1; byte < upper.size(); ++byte) {
            leads[byte] = IsDBCSLeadByte(static_cast<BYTE>(byte));
            // A byte that is no character by itself comes back as a question mark.
            if (char c = upper[byte]; !leads[byte] && CharUpperBuffA(&c, 1) && c != '?')
                upper[byte] = c;
        }
    }
};

const CodePage& AnsiCodePage() {
    static const CodePage page;
    return page;
}

size_t CharSize(std::string_view text, size_t position) {
    return position + 1 < text.size() && AnsiCodePage().leads[static_cast<uint8_t>(text[position])] ? 2 : 1;
}

}  // namespace

int QovStrCmpI(std::string_view a, std::string_view b) {
    // Lower case puts an underscore before the letters, as the runtime's comparison does.
    const auto rank = [](char c) { return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const auto& upper = AnsiCodePage().upper;
    bool trailByte = false;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto fold = [&](char c) {
            return trailByte ? static_cast<uint8_t>(c) : rank(upper[static_cast<uint8_t>(c)]);
        };
        if (const int difference = fold(a[i]) - fold(b[i]))
            return difference;
        trailByte = !trailByte && CharSize(a, i) > 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

std::string QovStrUpr(std::string_view text) {
    std::string result(text);
    for (size_t i = 0; i < text.size(); i += CharSize(text, i))
        result[i] = AnsiCodePage().upper[static_cast<uint8_t>(text[i])];
    return result;
}

size_t QovStrChr(std::string_view text, char c) {
    for (size_t i = 0; i < text.size(); i += CharSize(text, i)) {
        if (text[i] == c)
            return i;
    }
    return text.npos;
}

size_t QovStrRChr(std::string_view text, char c) {
    size_t found = text.npos;
    for (size_t i = 0; i < text.size(); i += CharSize(text, i)) {
        if (text[i] == c)
            found = i;
    }
    return found;
}

// Only the latest star ever needs to take more, which keeps a pattern of many stars from taking forever.
bool QovWildcardMatch(std::string_view pattern, std::string_view text) {
    size_t p = 0;
    size_t t = 0;
    size_t afterStar = pattern.npos;
    size_t starEnd = 0;
    while (t < text.size()) {
        const size_t size = CharSize(text, t);
        if (p < pattern.size() && pattern[p] == '*') {
            afterStar = ++p;
            starEnd = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || QovStrCmpI(pattern.substr(p, size), text.substr(t, size)) == 0)) {
            p += CharSize(pattern, p);
            t += size;
        } else if (afterStar != pattern.npos) {
            p = afterStar;
            t = starEnd += CharSize(text, starEnd);
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', p) == pattern.npos;
}

bool QovNameFilterMatch(std::string_view name, std::string_view extension, std::string_view filter) {
    return filter == kAllFiles || QovWildcardMatch(filter, JoinName(name, extension));
}

}  // namespace qov
