// The one place where file operations can be watched and made to fail, as a bad or full disk would.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

namespace qov {

enum class FileOperation {
    Open,
    Create,
    Read,
    Write,
    Flush,  // also of the new name, before a move that is to be on the disk when it returns
    Search,
    LookUp,
    SetAttributes,
    Delete,
    Move,  // the path is the new name
    CreateFolder,
    RemoveFolder,
    FreeSpace,  // the path is the volume's root; `length` is the number of free clusters
};

class FileHook {
public:
    // Runs on the operation's thread. An error is returned in place of carrying the operation out. Lowering `length`
    // makes a read or a write short, or a volume fuller.
    virtual DWORD Before(FileOperation operation, std::string_view path, size_t& length) = 0;

protected:
    ~FileHook() = default;
};

// For the whole process; null for none. Returns the one that it replaces.
FileHook* SetFileHook(FileHook* hook);

DWORD RunFileHook(FileOperation operation, std::string_view path, size_t& length);

}  // namespace qov
