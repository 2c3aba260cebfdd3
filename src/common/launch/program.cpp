#include "common/launch/program.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "common/basics/owned.h"
#include "common/basics/strings.h"
#include "common/system/native.h"
#include "common/text/unicode.h"

namespace qov {
namespace {

template <class Char>
using Text = std::basic_string<Char>;

// In the order in which they are tried.
constexpr std::string_view kExecExtensions[] = {".COM", ".EXE", ".BAT", ".CMD"};
constexpr size_t kExtensionSize = kExecExtensions[0].size();

template <class Char>
bool IsExecExtAt(const Text<Char>& text, size_t position) {
    const auto candidate = std::basic_string_view<Char>(text).substr(position, kExtensionSize);
    return std::ranges::any_of(kExecExtensions, [&](std::string_view extension) {
        return std::ranges::equal(candidate, extension, [](Char unit, char letter) {
            return IsAscii(unit) && AsciiUpper(static_cast<char>(unit)) == letter;
        });
    });
}

// An executable extension with something after it: the sign of a program with arguments.
template <class Char>
bool KJLaunchHasExecExt(const Text<Char>& text) {
    for (size_t position = 0; position + kExtensionSize < text.size(); ++position) {
        if (IsExecExtAt(text, position))
            return true;
    }
    return false;
}

template <class Char>
bool KJLaunchEndsExecExt(const Text<Char>& name) {
    return name.size() >= kExtensionSize && IsExecExtAt(name, name.size() - kExtensionSize);
}

// A search also finds files whose attributes cannot be read, such as those held without sharing.
template <class Char>
bool KJFileExists(const Text<Char>& path) {
    std::conditional_t<kIsWide<Char>, WIN32_FIND_DATAW, WIN32_FIND_DATAA> found;
    const Owned<HANDLE, FindClose> search(Native<Char>(FindFirstFileA, FindFirstFileW)(path.c_str(), &found));
    return search || Native<Char>(GetFileAttributesA, GetFileAttributesW)(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

template <class Char>
bool KJLaunchTryExecExt(Text<Char>& name) {
    for (const std::string_view extension : kExecExtensions) {
        Text<Char> candidate = name + Text<Char>(extension.begin(), extension.end());
        if (KJFileExists(candidate)) {
            name = std::move(candidate);
            return true;
        }
    }
    return false;
}

// The name as it is when it needs no folder or there is none. It is not empty.
template <class Char>
Text<Char> KJPathJoin(Text<Char> folder, const Text<Char>& name) {
    if (folder.empty() || name[0] == '\\' || name[1] == ':')
        return name;
    if (!folder.ends_with('\\'))
        folder += '\\';
    return folder + name;
}

template <class Char>
std::optional<Text<Char>> KJFullPath(const Text<Char>& path) {
    Text<Char> full(MAX_PATH, Char{});
    for (;;) {
        const DWORD room = full.size();
        const DWORD length = KJGetFullPathName(path.c_str(), room, full.data());
        if (length == 0)
            return std::nullopt;
        full.resize(length);
        if (length < room)
            return full;
        full += Char{};
    }
}

}  // namespace

template <class Char>
bool LaunchTarget<Char>::CompleteDirectory() {
    if (directory.empty())
        return true;
    if (directory.size() > 1 && directory.back() == '\\' && directory[directory.size() - 2] != ':')
        directory.pop_back();
    auto full = KJFullPath(directory);
    if (full)
        directory = std::move(*full);
    return full.has_value();
}

template <class Char>
void LaunchTarget<Char>::ResolveBareName() {
    if (commandLine.starts_with('"') || KJLaunchHasExecExt(commandLine))
        return;
    Text candidate = KJPathJoin(directory, commandLine);
    const bool exists = KJFileExists(candidate);
    if (exists && !KJLaunchEndsExecExt(candidate)) {
        commandLine = std::move(candidate);
        throughShell = true;
    } else if (exists || KJLaunchTryExecExt(candidate)) {
        application = std::move(candidate);
        commandLine.clear();
    }
}

template <class Char>
void LaunchTarget<Char>::AdoptUnquotedPath() {
    if (!application.empty() || commandLine.starts_with('"') || commandLine.find(' ') == Text::npos ||
        !KJLaunchEndsExecExt(commandLine) || KJLaunchHasExecExt(commandLine))
        return;
    if (Text candidate = KJPathJoin(directory, commandLine); KJFileExists(candidate)) {
        application = std::move(candidate);
        commandLine.clear();
    }
}

template <class Char>
auto LaunchTarget<Char>::QuotedCommandLine() const -> Text {
    if (application.empty())
        return commandLine;
    const Text quoted = Char{'"'} + application + Char{'"'};
    return commandLine.empty() ? quoted : quoted + Char{' '} + commandLine;
}

template struct LaunchTarget<char>;
template struct LaunchTarget<wchar_t>;

}  // namespace qov
