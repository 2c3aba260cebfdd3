// Taking paths apart, expanding them, and shortening them for display. Views point into the argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qov {

// The longest path that the module works with, terminator included.
constexpr size_t kPathSize = 560;

constexpr std::string_view kAllFiles = "*.*";

// Each leaves a path alone that already ends as it should.
std::string WithBackslash(std::string_view path);
std::string_view WithoutBackslash(std::string_view path);

struct PathParts {
    std::string_view folder;  // with its separator
    std::string_view file;
};

// Splits after the last backslash or, without one, after the last colon.
PathParts QovPathSplitFile(std::string_view path);

struct NameParts {
    std::string_view base;
    std::string_view extension;  // without the dot
};

// Splits at the last dot, unless that is the name's first character.
NameParts QovPathSplitExt(std::string_view name);

// The reverse: no dot without an extension.
std::string JoinName(std::string_view base, std::string_view extension);

// From the root, without dot steps or doubled separators, and with its backslash. The disk is not looked at. Nothing
// when the result does not fit kPathSize.
std::optional<std::string> FullFolder(std::string_view folder);

// The path inside Host:"..." or Guest:"...", as status reports write it.
std::string_view QovPathStripSide(std::string_view text);

// For display only: the path with dots for its middle, when it is longer than `width`.
std::string QovPathShorten(std::string_view path, size_t width);

// Whether the extension is that of a format which compressing again would not shrink.
bool QovIsCompressedExt(std::string_view name);

std::optional<std::string> QovGetEnv(const char* name);

// The text with its %VARIABLES% replaced. Nothing when the result does not fit kPathSize.
[[nodiscard]] std::optional<std::string> QovExpandEnv(std::string_view text);

// Whether expanding would change it.
bool HoldsVariable(std::string_view text);

}  // namespace qov
