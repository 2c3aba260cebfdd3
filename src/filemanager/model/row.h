// One row of a pane, and which names may become one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/file_entry.h"
#include "engine/util/path.h"
#include "zwl/list_view.h"

namespace qov {

// The first two columns, which identify a row. A folder's extension is kFolderRowMark.
struct RowName {
    std::string base;
    std::string extension;

    static RowName OfFile(std::string_view name);
    static RowName OfFolder(std::string_view name) { return {std::string(name), std::string(kFolderRowMark)}; }

    bool IsFolder() const { return extension == kFolderRowMark; }
    bool IsParent() const { return IsFolder() && base == kParentRowName; }

    // The name on the disk.
    std::string Full() const { return IsFolder() ? base : JoinName(base, extension); }

    bool operator==(const RowName&) const = default;
};

enum PaneColumn { kNameColumn, kExtensionColumn, kSizeColumn, kDateColumn, kAttributesColumn, kPaneColumnCount };

struct QovListRow {
    RowName name;
    uint64_t size = 0;
    std::string date;
    std::string attributes;
    int image = 0;
};

// The images that every list starts with, in this order. Cached icons follow them.
enum RowImage {
    kImageAscending,
    kImageDescending,
    kImageFolder,
    kImageParent,
    kImageProgram,
    kImageDocument,
    kImageFile,
    kFixedImageCount
};

// Whether files with this extension each carry an icon of their own.
bool BrowseHasOwnIcon(std::string_view extension);
RowImage DefaultImage(const RowName& name);

// A peer's names end up in local paths, statements and command lines. A row may only have one that means a single item
// of its folder in all of them, which ".." does not.
bool IsRowName(std::string_view name);

// The row of an item that was last written at `utc`.
QovListRow MakeRow(RowName name, uint64_t size, FileAttributes attributes, QovDateTime utc);
QovListRow MakeRowDatedNow(RowName name, FileAttributes attributes);

ZWLRowString ToFields(const QovListRow& row);
QovListRow FromItem(const ZWLListItem& item);

}  // namespace qov
