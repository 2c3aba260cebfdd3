#include "filemanager/openwith/classes.h"

#include <windows.h>

#include "common/basics/fixed_text.h"
#include "common/basics/owned.h"

namespace qov {
namespace {

UniqueKey OpenClass(const std::string& name) {
    HKEY key = nullptr;
    return UniqueKey(RegOpenKeyExA(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS ? key
                                                                                                        : nullptr);
}

}  // namespace

std::vector<std::string> ClassSubkeys(const std::string& key) {
    constexpr size_t kKeyNameSize = 2 * 255 + 1;  // of double-byte characters
    std::vector<std::string> names;
    const UniqueKey opened = OpenClass(key);
    char name[kKeyNameSize];
    while (opened && RegEnumKeyA(opened.get(), names.size(), name, sizeof name) == ERROR_SUCCESS)
        names.emplace_back(FieldText(name));
    return names;
}

std::optional<std::string> ClassValue(const std::string& key, const char* name) {
    const UniqueKey opened = OpenClass(key);
    DWORD type = REG_NONE, size = 0;
    if (!opened || RegQueryValueExA(opened.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return "";

    std::string text(size, '\0');
    if (RegQueryValueExA(opened.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size))
        return std::nullopt;
    return text.substr(0, text.find('\0'));
}

std::string ExpandCommand(const std::string& command) {
    std::string expanded(ExpandEnvironmentStringsA(command.c_str(), nullptr, 0) + 1, '\0');
    const DWORD size = ExpandEnvironmentStringsA(command.c_str(), expanded.data(), expanded.size());
    return size == 0 || size > expanded.size() ? command : expanded.substr(0, expanded.find('\0'));
}

}  // namespace qov
