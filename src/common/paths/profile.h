// Reading the product family's profile, Halvo.INI. Every read and every change of the file's name is traced.
//
// Char is char or wchar_t. The process has one name for each, and both start as "Halvo.INI", which the system looks
// for in the Windows folder.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "common/threads/lock.h"

namespace qov {

constexpr char kIniFileName[] = "Halvo.INI";

template <class Char>
std::basic_string<Char> KJIniGetPath();

// Null means the first name. Returns 0 after a change; a name that is too long or the present one changes nothing and
// has its size in bytes returned.
template <class Char>
size_t KJIniSetPath(const Char* path);

// Returns how many characters were stored.
template <class Char>
size_t KJIniGetString(const Char* section, const Char* key, const Char* fallback, std::span<Char> buffer);

// Hold it to keep the name from changing between setting it and reading.
KJLock& ProfileLock();

}  // namespace qov
