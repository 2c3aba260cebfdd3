#include "engine/job/file_system_path.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/basics/strings.h"
#include "engine/files/name_rules.h"
#include "engine/util/text.h"

namespace qov {
namespace {

// The parts between separators. A leading separator gives an empty first part, a doubled one an empty part between.
std::vector<std::string_view> Parts(std::string_view path) {
    std::vector<std::string_view> parts;
    for (size_t end = QovStrChr(path, '\\');; end = QovStrChr(path, '\\')) {
        parts.push_back(path.substr(0, end));
        if (end == path.npos)
            return parts;
        path.remove_prefix(end + 1);
    }
}

// The system drops an extension, a stream and blanks before it looks for a device, and finds one in any folder.
// Whatever else keeps a name from being plain stays so with a letter in front of it; being a device does not.
bool IsDeviceName(std::string_view part) {
    const std::string_view base = QovStrTrim(part.substr(0, part.find_first_of(".:")));
    return !base.empty() && !IsPlainName(base) && IsPlainName("_" + std::string(base));
}

// \\. and \\? lead into the system's device namespace, and \??\ into its object namespace.
bool OpensNamespace(std::span<const std::string_view> parts, size_t i) {
    const bool afterDoubledSeparator = i >= 2 && parts[i - 1].empty();
    const bool isFolder = i >= 1 && i + 1 < parts.size();
    return (afterDoubledSeparator && (parts[i] == "." || parts[i] == "?")) || (isFolder && parts[i] == "??");
}

// On a server, these shares are no folders.
bool IsIpcShare(std::string_view share) {
    return EqualsIgnoringCase(share, "pipe") || EqualsIgnoringCase(share, "mailslot");
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsFileSystemPath(std::string_view path) {
    std::string text(path);
    std::ranges::replace(text, '/', '\\');
    std::string_view rest = text;
    // "C:NUL" names the device as surely as "C:\NUL" does.
    const bool onDrive = rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':';
    if (onDrive)
        rest.remove_prefix(2);
    // Any other colon names a stream of a file or a folder, such as "::$INDEX_ALLOCATION", or a device.
    if (rest.find(':') != rest.npos)
        return false;

    const std::vector<std::string_view> parts = Parts(rest);
    const bool onServer = !onDrive && parts.size() >= 3 && parts[0].empty() && parts[1].empty();
    if (onServer && (parts[2].empty() || (parts.size() >= 4 && IsIpcShare(parts[3]))))
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (OpensNamespace(parts, i) || IsDeviceName(parts[i]))
            return false;
    }
    return true;
}

}  // namespace qov
