// What the data-path table reads from the registry, always in the system's native view.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/basics/owned.h"
#include "common/paths/path_buf.h"
#include "common/system/native.h"

namespace qov {

// Empty on failure.
template <class Char>
UniqueKey KJRegOpenKey(HKEY root, const Char* name, REGSAM access, const KJOsInfo& os) {
    HKEY key = nullptr;
    const REGSAM view = os.wow64 ? KEY_WOW64_64KEY : 0;
    const bool opened = Native<Char>(RegOpenKeyExA, RegOpenKeyExW)(root, name, 0, access | view, &key) == ERROR_SUCCESS;
    return UniqueKey(opened ? key : nullptr);
}

struct RegistryValue {
    HKEY root;
    std::string_view key;  // both names in ASCII
    std::string_view name;
};

// The number of bytes read.
template <class Char>
std::optional<DWORD> KJRegQueryValue(const RegistryValue& value, void* data, DWORD size, const KJOsInfo& os) {
    using Path = KJPathBuf<Char>;
    const UniqueKey key = KJRegOpenKey(value.root, Path::FromAscii(value.key).CStr(), KEY_QUERY_VALUE, os);
    if (!key ||
        Native<Char>(RegQueryValueExA, RegQueryValueExW)(key.get(), Path::FromAscii(value.name).CStr(), nullptr,
                                                         nullptr, static_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return size;
}

// A folder with its backslash; empty on failure.
template <class Char>
KJPathBuf<Char> KJRegReadPath(const RegistryValue& value, const KJOsInfo& os) {
    KJPathBuf<Char> path;
    path.SetLength(KJRegQueryValue<Char>(value, path.Buffer().data(), MAX_PATH * sizeof(Char), os).value_or(0) /
                   sizeof(Char));
    path.FixLength();
    return path.AddSlash();
}

// A value of one to four bytes.
template <class Char>
std::optional<uint32_t> KJRegReadUInt32(const RegistryValue& value, const KJOsInfo& os) {
    uint32_t number = 0;
    const bool read = KJRegQueryValue<Char>(value, &number, sizeof number, os).value_or(0) > 0;
    return read ? std::optional(number) : std::nullopt;
}

}  // namespace qov
