#include "common/launch/launch_text.h"

#include <windows.h>

#include <algorithm>

#include "common/basics/strings.h"
#include "common/text/code_page.h"

namespace qov {
namespace {

constexpr size_t kMaxBytesPerUnit = 3;

std::nullopt_t Untranslatable() {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return std::nullopt;
}

// Converts a valid text with one of the library's lenient converters.
template <class To, class View>
std::optional<std::basic_string<To>> ConvertValid(View text, std::optional<char32_t> (*take)(View&), size_t expansion,
                                                  size_t (*convert)(std::span<To>, View)) {
    for (View rest = text; !rest.empty();) {
        if (!take(rest))
            return Untranslatable();
    }
    std::basic_string<To> converted(text.size() * expansion + 1, To{});
    converted.resize(convert(converted, text));
    return converted;
}

// A command line may hold a password, so the copy in between is overwritten.
std::optional<std::string> NarrowAndWipe(std::optional<std::wstring> wide,
                                         std::optional<std::string> (*narrow)(std::wstring_view)) {
    constexpr wchar_t kFiller = 0x5A5A;
    if (!wide)
        return std::nullopt;
    auto narrowed = narrow(*wide);
    for (volatile wchar_t& unit : *wide)
        unit = kFiller;
    return narrowed;
}

bool IsMarked(std::string_view text) {
    return text.starts_with(kUtf8ByteOrderMark);
}

bool StandsFor(char placeholder, char character) {
    return (placeholder == '_' || placeholder == '?') && !IsAscii(static_cast<BYTE>(character));
}

}  // namespace

std::optional<std::wstring> ExactUtf8ToWide(std::string_view text) {
    return ConvertValid(text, TakeUtf8, 1, KJUtf8ToWide);
}

std::optional<std::string> ExactWideToUtf8(std::wstring_view text) {
    return ConvertValid(text, TakeUtf16, kMaxBytesPerUnit, KJWideToUtf8);
}

std::optional<std::wstring> ExactAnsiToWide(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    wide.resize(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), size));
    return wide.empty() && !text.empty() ? std::nullopt : std::optional(std::move(wide));
}

std::optional<std::string> ExactWideToAnsi(std::wstring_view text) {
    std::string ansi(text.size() * kMaxBytesPerUnit, '\0');
    ansi.resize(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(),
                                    static_cast<int>(ansi.size()), nullptr, nullptr));
    // The way back shows up default characters and look-alikes on every version of the system.
    return ExactAnsiToWide(ansi) == text ? std::optional(std::move(ansi)) : Untranslatable();
}

std::optional<std::string> ExactUtf8ToAnsi(std::string_view text) {
    return NarrowAndWipe(ExactUtf8ToWide(text), ExactWideToAnsi);
}

std::optional<std::string> ExactAnsiToUtf8(std::string_view text) {
    return NarrowAndWipe(ExactAnsiToWide(text), ExactWideToUtf8);
}

std::optional<std::wstring> MarkedTextToWide(std::string_view text) {
    return IsMarked(text) ? ExactUtf8ToWide(text.substr(kUtf8ByteOrderMark.size())) : ExactAnsiToWide(text);
}

std::optional<std::string> MarkedTextToAnsi(std::string_view text) {
    return IsMarked(text) ? ExactUtf8ToAnsi(text.substr(kUtf8ByteOrderMark.size())) : std::string(text);
}

int CompareMarkedTexts(const char* left, const char* right) {
    if (!left || !right)
        return (left != nullptr) - (right != nullptr);
    if (IsMarked(left) || IsMarked(right)) {
        const auto wideLeft = MarkedTextToWide(left);
        const auto wideRight = MarkedTextToWide(right);
        if (wideLeft && wideRight)
            return KJStrCmpI(wideLeft->c_str(), wideRight->c_str());
    }
    return KJStrCmpI(left, right);
}

NameMatch MatchNames(const char* left, const char* right) {
    if (!left || !right || !*left || !*right)
        return NameMatch::Empty;
    const auto alike = [](char a, char b) {
        return AsciiUpper(a) == AsciiUpper(b) || StandsFor(a, b) || StandsFor(b, a);
    };
    const bool same = CompareMarkedTexts(left, right) == 0 ||
                      std::ranges::equal(std::string_view(left), std::string_view(right), alike);
    return same ? NameMatch::Same : NameMatch::Different;
}

}  // namespace qov
