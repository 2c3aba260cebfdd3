// Whether a path that a peer sent can reach nothing but files and folders.
#pragma once

#include <string_view>

namespace qov {

// A drive path, a relative one or an ordinary \\server\share path is one. What would lead the system elsewhere is
// not: a device or object-namespace prefix such as \\.\, \\?\ or \??\ (in either slash), a named pipe or mailslot
// share, a device name such as CON or NUL.txt as any part of the path, or a colon anywhere but after the drive's
// letter, which would name a stream. Give the text as it will be used, that is after its variables are expanded.
bool IsFileSystemPath(std::string_view path);

}  // namespace qov
