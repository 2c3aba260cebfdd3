// A folder tree as a value: to be made up, put on the disk, and read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace qov::test {

struct FileState {
    std::string content;
    int64_t written = 0;   // seconds since 1980
    DWORD protection = 0;  // the read-only, hidden and system attributes

    bool operator==(const FileState&) const = default;
};

// By relative path. A folder ends with a backslash.
struct Snapshot {
    std::map<std::string, FileState> files;
    std::set<std::string> folders;

    std::optional<FileState> Find(const std::string& path) const;
};

// `top` ends with a backslash.
Snapshot ReadSnapshot(const std::string& top);
void WriteSnapshot(const std::string& top, const Snapshot& snapshot);

// One line that tells versions of a file apart.
std::string Describe(const std::optional<FileState>& file);

}  // namespace qov::test
