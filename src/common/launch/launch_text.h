// The launcher's texts: ANSI, or UTF-8 behind a byte-order mark. A program's name must arrive exactly or not at all,
// so these conversions replace nothing: they fail, and leave the reason as the thread's last error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qov {

std::optional<std::wstring> ExactAnsiToWide(std::string_view text);
std::optional<std::wstring> ExactUtf8ToWide(std::string_view text);
std::optional<std::string> ExactWideToAnsi(std::wstring_view text);
std::optional<std::string> ExactWideToUtf8(std::wstring_view text);
std::optional<std::string> ExactUtf8ToAnsi(std::string_view text);
std::optional<std::string> ExactAnsiToUtf8(std::string_view text);

std::optional<std::wstring> MarkedTextToWide(std::string_view text);
std::optional<std::string> MarkedTextToAnsi(std::string_view text);

// Orders two texts, marked or not, without regard to case. Null comes first.
int CompareMarkedTexts(const char* left, const char* right);

enum class NameMatch { Different = -1, Same = 0, Empty = 1 };

// Apart from case, an underscore or a question mark may stand for a character outside ASCII.
NameMatch MatchNames(const char* left, const char* right);

}  // namespace qov
