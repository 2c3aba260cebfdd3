// Menus built from a list of items, and a dialog's menu bar.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "common/basics/owned.h"

namespace qov {

struct ZWLMenuItem {
    int id = 0;
    std::string text;                  // Empty for a separator.
    std::vector<ZWLMenuItem> submenu;  // Makes the item a pop-up.
};

using UniqueMenu = Owned<HMENU, DestroyMenu>;

// Empty for an empty list. ZWLBuildPopupMenu makes one for TrackPopupMenu.
UniqueMenu ZWLBuildMenu(std::span<const ZWLMenuItem> items);
UniqueMenu ZWLBuildPopupMenu(std::span<const ZWLMenuItem> items);

// A dialog's menu bar. Every call fails on a window that is not the library's.
class ZWLMenu {
public:
    explicit ZWLMenu(HWND dialog) : dialog_(dialog) {}

    // No items: no menu bar.
    bool Set(std::span<const ZWLMenuItem> items) const;
    bool Check(int id, bool checked = true) const;
    bool Enable(int id, bool enable = true) const;

private:
    HWND dialog_;
};

}  // namespace qov
