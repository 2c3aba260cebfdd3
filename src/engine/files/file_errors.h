// How the results of file operations are read.
#pragma once

#include <windows.h>

#include <cstddef>

namespace qov {

// No operation hands a path of this length or more to the system.
constexpr size_t kWorkingPathSize = 778;

// The result for such a path, and for a file that is not open.
constexpr DWORD kBadFileArgument = 0xFFFFFFFF;

// Whether the error proves that there is no such item. Any other failure says nothing about that.
constexpr bool IsNotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES;
}

}  // namespace qov
