// Arithmetic on the folders that panes show. A folder's path ends in a backslash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/util/path.h"
#include "filemanager/model/row.h"

namespace qov {

inline constexpr int kDriveLetterCount = 26;

bool SameFolder(std::string_view a, std::string_view b);
bool StartsWithPath(std::string_view path, std::string_view start);
std::string DriveRoot(char letter);

// Nothing for a drive's root.
std::optional<std::string> ParentFolder(std::string_view folder);

// Where the folder row `name` of `folder` leads, ".." included.
std::optional<std::string> FolderOfRow(std::string_view folder, const RowName& name);

// The row of `folder` that is the item at `path` or holds it. Nothing for an item elsewhere, and for a name that no row
// may have.
struct RowOnPath {
    RowName name;
    bool isTheItem;
};
std::optional<RowOnPath> FindRowOnPath(std::string_view folder, std::string_view path);

}  // namespace qov
