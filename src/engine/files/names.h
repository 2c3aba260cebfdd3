// Files and folders by name, as a session's user. Results are 0 or a system error.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/launch/impersonation.h"
#include "engine/files/file_errors.h"
#include "engine/util/file_entry.h"

namespace qov {

// What keeps a file from being overwritten or deleted just like that.
constexpr FileAttributes kProtectiveAttributes = {FileAttribute::ReadOnly, FileAttribute::Hidden,
                                                  FileAttribute::System};

// Dates, attributes and size of exactly this item: unlike a search, it knows no wildcards. The names are left empty.
[[nodiscard]] DWORD KJFileLookUp(const std::string& path, KJFileEntry& entry, UserContext context);

// The folder attribute is ignored.
[[nodiscard]] DWORD KJFileSetAttributes(const std::string& path, FileAttributes attributes, UserContext context);

[[nodiscard]] DWORD KJFileDelete(const std::string& path, UserContext context);

// Deletes a read-only file too. One that stays keeps `attributes`, which are those it has.
[[nodiscard]] DWORD KJFileForceDelete(const std::string& path, FileAttributes attributes, UserContext context);

enum class Durability {
    Cached,  // the system writes the change when it likes
    OnDisk,  // the change is on the disk when the call returns
};

// The first fails when `to` exists; the second takes its place in one step, on the same volume.
[[nodiscard]] DWORD KJFileMove(const std::string& from, const std::string& to, UserContext context,
                               Durability durability = Durability::Cached);
[[nodiscard]] DWORD KJFileReplace(const std::string& from, const std::string& to, UserContext context,
                                  Durability durability = Durability::Cached);

[[nodiscard]] DWORD KJDirCreate(const std::string& path, UserContext context);
[[nodiscard]] DWORD KJDirRemove(const std::string& path, UserContext context);

// Creates every folder that a backslash of the path ends. 0 when the last of them exists afterwards.
[[nodiscard]] DWORD FTMakeFolders(const std::string& path, UserContext context);

// A name in the folder of `path`, made from the clock. Each `attempt` gives another; nothing is created.
std::string KJFileTempName(std::string_view path, uint32_t attempt = 0);

// Whether a file name, without its folder, has the form of those above.
bool IsTempName(std::string_view name);

}  // namespace qov
