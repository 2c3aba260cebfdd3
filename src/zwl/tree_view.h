// Tree views.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qov {

struct ZWLTreeItem {
    std::string text;
    int image = 0;
    int selectedImage = 0;  // Among the selected icons.
    uint32_t data = 0;
    HTREEITEM item = nullptr;  // Ignored by Insert.
    bool expanded = false;     // Only read.
};

// A cheap handle on a tree of a dialog; with the id kSelf, `dialog` is the tree. On any other control every call
// fails. A null item stands for the root above the top-level items.
class ZWLTreeView {
public:
    ZWLTreeView(HWND dialog, int id) : dialog_(dialog), id_(id) {}

    // The tree copies the icons, of which there are as many selected as normal ones. Also turns an owner-drawn list
    // box into an outline: see outline_box.h.
    bool Icons(std::span<const HICON> normal, std::span<const HICON> selected) const;

    // `after` is a sibling, TVI_FIRST, TVI_LAST or TVI_SORT. Null when the item was refused.
    HTREEITEM Insert(HTREEITEM parent, const ZWLTreeItem& item, HTREEITEM after = TVI_LAST) const;
    // Rewrites the text, the images and the data of item.item.
    bool Set(const ZWLTreeItem& item) const;
    bool SetImage(HTREEITEM item, int image) const;
    bool SetData(HTREEITEM item, uint32_t data) const;
    bool Delete(HTREEITEM item) const;
    bool DeleteAll() const;

    // While held, the tree is not drawn, and calls such as ExpandPath leave it so. Releasing it draws it anew.
    bool HoldRedraw(bool hold) const;

    std::optional<ZWLTreeItem> Get(HTREEITEM item) const;
    std::optional<ZWLTreeItem> GetSelected() const;
    std::optional<ZWLTreeItem> GetRoot() const { return GetChild(nullptr); }
    std::optional<ZWLTreeItem> GetChild(HTREEITEM item) const;
    std::optional<ZWLTreeItem> GetNext(HTREEITEM item) const;
    std::optional<ZWLTreeItem> GetParent(HTREEITEM item) const;

    bool Select(HTREEITEM item) const;
    bool Expand(HTREEITEM item, bool expand = true) const;
    bool EnsureVisible(HTREEITEM item) const;
    // Expands the item's ancestors without scrolling.
    bool ExpandPath(HTREEITEM item) const;

private:
    HWND dialog_;
    int id_;
};

}  // namespace qov
