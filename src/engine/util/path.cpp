#include "engine/util/path.h"

#include <windows.h>

#include <algorithm>

#include "common/basics/fixed_text.h"
#include "engine/util/text.h"
#include "engine/util/trace.h"

namespace qov {

std::string WithBackslash(std::string_view path) {
    return std::string(WithoutBackslash(path)) + '\\';
}

std::string_view WithoutBackslash(std::string_view path) {
    const bool hasOne = !path.empty() && QovStrRChr(path, '\\') == path.size() - 1;
    return path.substr(0, path.size() - (hasOne ? 1 : 0));
}

PathParts QovPathSplitFile(std::string_view path) {
    size_t separator = QovStrRChr(path, '\\');
    if (separator == path.npos)
        separator = QovStrRChr(path, ':');
    const size_t folderLength = separator == path.npos ? 0 : separator + 1;
    return {.folder = path.substr(0, folderLength), .file = path.substr(folderLength)};
}

NameParts QovPathSplitExt(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == name.npos || dot == 0)
        return {.base = name};
    return {.base = name.substr(0, dot), .extension = name.substr(dot + 1)};
}

std::string JoinName(std::string_view base, std::string_view extension) {
    std::string name(base);
    return extension.empty() ? name : name.append(".").append(extension);
}

std::string_view QovPathStripSide(std::string_view text) {
    for (const std::string_view side : {"Host:\"", "Guest:\""}) {
        if (text.starts_with(side)) {
            text.remove_prefix(side.size());
            break;
        }
    }
    if (text.ends_with('"'))
        text.remove_suffix(1);
    return text;
}

std::string QovPathShorten(std::string_view path, size_t width) {
    constexpr size_t kDots = 5;
    constexpr size_t kDotsBeforeJoint = 3;
    if (path.size() <= width)
        return std::string(path);

    const size_t half = width / 2;
    std::string text = std::string(path.substr(0, half)).append(path.substr(path.size() - half));
    const size_t before = text.rfind('\\', half);
    const size_t after = text.find('\\', half + 1);
    const bool wholeFolders = before != text.npos && before > 0 && after != text.npos;
    const size_t begin = wholeFolders ? before + 1 : half - std::min(half, kDotsBeforeJoint);
    const size_t end = wholeFolders ? after : std::min(begin + kDots, text.size());
    return text.replace(begin, end - begin, end - begin, '.');
}

bool QovIsCompressedExt(std::string_view name) {
    constexpr std::string_view kExtensions[] = {"ZIP", "LZH", "ARJ", "ZOO", "LHA", "TGZ", "GIF", "JPG", "AVI"};
    const std::string_view extension = QovPathSplitExt(name).extension;
    return std::ranges::any_of(kExtensions, [&](auto known) { return EqualsIgnoringCase(known, extension); });
}

std::optional<std::string> FullFolder(std::string_view folder) {
    char buffer[kPathSize];
    const DWORD length = GetFullPathNameA((std::string(folder) + '.').c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer)
        return std::nullopt;
    return WithBackslash(buffer);
}

std::optional<std::string> QovGetEnv(const char* name) {
    std::string value(GetEnvironmentVariableA(name, nullptr, 0), '\0');
    if (value.empty())
        return std::nullopt;
    const DWORD length = GetEnvironmentVariableA(name, value.data(), value.size());
    value.resize(length < value.size() ? length : 0);
    return value;
}

std::optional<std::string> QovExpandEnv(std::string_view text) {
    std::string result(text);
    Trace("qov qov before expand %s", result.c_str());
    if (text.find('%') != text.npos) {
        char expanded[2 * kPathSize] = {};  // The ANSI function wants more room than its result takes.
        const DWORD size = ExpandEnvironmentStringsA(result.c_str(), expanded, sizeof expanded);
        if (size == 0 || size >= sizeof expanded)
            return std::nullopt;
        result = FieldText(expanded);
    }
    Trace("qov qov after expand %s", result.c_str());
    return result.size() < kPathSize ? std::optional(std::move(result)) : std::nullopt;
}

bool HoldsVariable(std::string_view text) {
    return text.find('%') != text.npos && QovExpandEnv(text) != text;
}

}  // namespace qov
