#include "zwl/menu.h"

#include "zwl/internal/records.h"
#include "zwl/internal/window_array.h"

namespace qov {
namespace {

bool Append(HMENU menu, const ZWLMenuItem& item) {
    if (item.text.empty())
        return AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (item.submenu.empty())
        return AppendMenuA(menu, MF_STRING, item.id, item.text.c_str());

    UniqueMenu popup = ZWLBuildPopupMenu(item.submenu);
    MENUITEMINFOA info{.cbSize = sizeof info,
                       .fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU,
                       .wID = static_cast<UINT>(item.id),
                       .hSubMenu = popup.get(),
                       .dwTypeData = const_cast<char*>(item.text.c_str())};
    if (!InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &info))
        return false;
    static_cast<void>(popup.release());  // It now belongs to the menu.
    return true;
}

UniqueMenu Build(HMENU(WINAPI* create)(), std::span<const ZWLMenuItem> items) {
    UniqueMenu menu(items.empty() ? nullptr : create());
    for (const ZWLMenuItem& item : items) {
        if (!Append(menu.get(), item))
            ReportMisuse("error");
    }
    return menu;
}

}  // namespace

UniqueMenu ZWLBuildMenu(std::span<const ZWLMenuItem> items) {
    return Build(CreateMenu, items);
}

UniqueMenu ZWLBuildPopupMenu(std::span<const ZWLMenuItem> items) {
    return Build(CreatePopupMenu, items);
}

bool ZWLMenu::Set(std::span<const ZWLMenuItem> items) const {
    if (!ZWLGetDialog(dialog_))
        return false;
    // A window destroys the menu that it has, but not the one that it had.
    const UniqueMenu previous(GetMenu(dialog_));
    SetMenu(dialog_, ZWLBuildMenu(items).release());
    DrawMenuBar(dialog_);
    return true;
}

bool ZWLMenu::Check(int id, bool checked) const {
    if (!ZWLGetDialog(dialog_))
        return false;
    CheckMenuItem(GetMenu(dialog_), id, checked ? MF_CHECKED : MF_UNCHECKED);
    return true;
}

bool ZWLMenu::Enable(int id, bool enable) const {
    if (!ZWLGetDialog(dialog_))
        return false;
    EnableMenuItem(GetMenu(dialog_), id, enable ? MF_ENABLED : MF_GRAYED);
    return true;
}

}  // namespace qov
