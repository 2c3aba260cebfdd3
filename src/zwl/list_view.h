// List views as tables of typed rows, with sorting, sticky selection, and drag and drop between two lists.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qov/window.h"

namespace qov {

// The first column of the row that can never be selected, and the second column of a row that takes drops.
inline constexpr std::string_view kParentRowName = "..";
inline constexpr std::string_view kFolderRowMark = "<DIR>";

enum ZWLColumnType { ZWL_COL_TEXT, ZWL_COL_INT, ZWL_COL_BYTES };
enum class ZWLAlign { Left, Right, Center };

// One column of one row. Give a text or a number, as the column's type asks; a row that was read has the text shown
// in every column.
struct ZWLField {
    ZWLField() = default;
    ZWLField(std::string value) : text(std::move(value)) {}
    ZWLField(std::string_view value) : text(value) {}
    ZWLField(const char* value) : text(value) {}
    ZWLField(int32_t value) : number(value) {}
    ZWLField(uint64_t value) : number(static_cast<int64_t>(value)) {}

    uint64_t Bytes() const { return static_cast<uint64_t>(number); }

    std::string text;
    int64_t number = 0;
};

// What the list keeps of a row: a field for each column, however long.
using ZWLRowString = std::vector<ZWLField>;

// Negative when `a` comes first. `direction` flips each time that the column is sorted.
using ZWLCompareProc = std::function<int(const ZWLRowString& a, const ZWLRowString& b, int column, bool direction)>;

struct ZWLColumn {
    ZWLColumnType type = ZWL_COL_TEXT;
    std::string title;
    ZWLAlign align = ZWLAlign::Left;
    int width = 0;
    ZWLCompareProc compare;  // Empty: the column does not sort.
    bool direction = false;
};

struct ZWLListItem {
    int index = -1;
    int image = 0;
    ZWLRowString fields;
    bool focused = false;  // These two are only read.
    bool selected = false;
};

// The list copies the icons.
struct ZWLIcon {
    HICON normal = nullptr;
    HICON small = nullptr;
};

enum class ZWLRows { Any, Focused, Selected };
enum class ZWLView { Icon, SmallIcon, List, Report };

// A cheap handle on a list view of a dialog: ZWLListView(Window(), IDC_FILES).Insert(...). On any other control every
// call fails. A list starts in icon view.
class ZWLListView {
public:
    ZWLListView(HWND dialog, int id) : dialog_(dialog), id_(id) {}

    // Also turns an owner-drawn list box into a table: see ZWLListBox.
    bool Columns(std::vector<ZWLColumn> columns) const;

    // The icon's image index, or -1.
    int AddIcon(ZWLIcon icon) const;
    bool ReplaceIcon(int image, ZWLIcon icon) const;
    bool RemoveIcons() const;

    // At item.index, or at the end for -1. Returns where the row landed, or -1.
    int Insert(const ZWLListItem& item) const;
    // Rewrites the image and the fields of row item.index.
    bool SetItem(const ZWLListItem& item) const;
    bool SetImage(int index, int image) const;
    bool Delete(int index) const;
    bool DeleteAll() const;

    int Count() const;
    std::optional<ZWLListItem> GetItem(int index) const;
    // The first such row after `index`; -1 starts at the top.
    std::optional<ZWLListItem> GetNext(int index, ZWLRows which) const;
    // A row's fields without a copy, until the row changes. Null when there is no such row.
    const ZWLRowString* Fields(int index) const;

    // Sets the ZWL_STATE_ bits of `mask`, in sticky mode too. An index of -1 means every row.
    bool SetState(int index, unsigned mask, unsigned state) const;
    bool Select(int index, bool selected = true) const {
        return SetState(index, ZWL_STATE_SELECTED, selected ? ZWL_STATE_SELECTED : 0);
    }
    bool Focus(int index) const { return SetState(index, ZWL_STATE_FOCUSED, ZWL_STATE_FOCUSED); }
    bool EnsureVisible(int index) const;

    bool SetView(ZWLView view) const;
    bool SetAutoArrange(bool on) const;
    // In sticky mode a left click only moves the focus, a right click toggles a row, and nothing else deselects.
    bool SetSticky(bool on) const;
    // The only list of the same dialog on which this one's rows can be dropped.
    bool SetDropTarget(int targetId) const;
    // Flips the column's direction and sorts by it.
    bool Sort(int column) const;

private:
    HWND dialog_;
    int id_;
};

}  // namespace qov
