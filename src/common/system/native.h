// Writing code once for both families: the NT family's native character is wchar_t, the 9x family's is char.
#pragma once

#include <windows.h>

#include <type_traits>

namespace qov {

template <class Char>
constexpr bool kIsWide = std::is_same_v<Char, wchar_t>;

// The one of two twins (functions or literals) that goes with the character type.
template <class Char, class Ansi, class Wide>
constexpr auto Native([[maybe_unused]] Ansi ansi, [[maybe_unused]] Wide wide) {
    if constexpr (kIsWide<Char>)
        return wide;
    else
        return ansi;
}

// Orders two texts without regard to case, as the user's locale does.
template <class Char>
int KJStrCmpI(const Char* left, const Char* right) {
    return Native<Char>(lstrcmpiA, lstrcmpiW)(left, right);
}

template <class Char>
DWORD KJGetFullPathName(const Char* name, DWORD size, Char* buffer) {
    return Native<Char>(GetFullPathNameA, GetFullPathNameW)(name, size, buffer, nullptr);
}

template <class Char>
DWORD KJGetModuleFileName(HMODULE module, Char* buffer, DWORD size) {
    return Native<Char>(GetModuleFileNameA, GetModuleFileNameW)(module, buffer, size);
}

template <class Char>
HMODULE KJLoadLibrary(const Char* name) {
    return Native<Char>(LoadLibraryA, LoadLibraryW)(name);
}

}  // namespace qov
