#include "filemanager/openwith/popup_menus.h"

#include <algorithm>
#include <vector>

#include "filemanager/openwith/resource_ids.h"
#include "filemanager/resource_ids.h"
#include "zwl/items.h"
#include "zwl/menu.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr size_t kVerbCommands = IDM_LAST_VERB - IDM_FIRST_VERB + 1;

// The one pop-up of a menu resource.
class PopupMenu {
public:
    explicit PopupMenu(int resourceId) : resource_(LoadMenuA(ZWLInstance(), MAKEINTRESOURCEA(resourceId))) {}

    HMENU Handle() const { return GetSubMenu(resource_.get(), 0); }
    void Enable(int id, bool enable) const { EnableMenuItem(Handle(), id, enable ? MF_ENABLED : MF_GRAYED); }

    // Above the resource's items, and below those inserted before.
    void Insert(UINT kind, UINT_PTR idOrSubmenu = 0, const char* text = nullptr) {
        InsertMenuA(Handle(), inserted_++, MF_BYPOSITION | kind, idOrSubmenu, text);
    }
    bool HasInsertions() const { return inserted_ > 0; }

    void Track(HWND window, POINT at) const {
        TrackPopupMenu(Handle(), TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0, window, nullptr);
    }

private:
    UniqueMenu resource_;
    UINT inserted_ = 0;
};

void InsertOpenWith(PopupMenu& menu, std::vector<ZWLMenuItem> programs) {
    if (programs.empty())
        return menu.Insert(MF_STRING, IDM_CHOOSE_PROGRAM, "Open With...");
    programs.insert(programs.end(), {{}, {IDM_CHOOSE_PROGRAM, "Choose Program..."}});
    menu.Insert(MF_POPUP, reinterpret_cast<UINT_PTR>(ZWLBuildPopupMenu(programs).release()), "Open With");
}

}  // namespace

void TrackRowMenu(HWND window, std::span<const OpenWithVerb> verbs, bool offerOpenWith, POINT onScreen) {
    PopupMenu menu(IDR_ROW_MENU);
    std::vector<ZWLMenuItem> programs;
    int command = IDM_FIRST_VERB;
    for (const OpenWithVerb& verb : verbs.first(std::min(verbs.size(), kVerbCommands))) {
        if (verb.kind == OpenWithVerb::Kind::ListedProgram)
            programs.push_back({command, verb.text});
        else
            menu.Insert(MF_STRING, command, verb.text.c_str());
        if (verb.kind == OpenWithVerb::Kind::Open)
            SetMenuDefaultItem(menu.Handle(), command, FALSE);
        ++command;
    }
    if (offerOpenWith)
        InsertOpenWith(menu, std::move(programs));
    if (menu.HasInsertions())
        menu.Insert(MF_SEPARATOR);

    for (const int button : {IDM_COPY, IDM_MOVE, IDM_DELETE, IDM_PROPERTIES})
        menu.Enable(button, ZWLIsItemEnabled(window, button));
    menu.Track(window, onScreen);
}

void BrowseDropMenu(HWND window, const PaneClient& source, const PaneClient& target, POINT onScreen) {
    const PopupMenu menu(IDR_DROP_MENU);
    const bool mayCopy = source.May(Right::Read) && target.May(Right::Write);
    menu.Enable(IDM_COPY_HERE, mayCopy);
    menu.Enable(IDM_MOVE_HERE, mayCopy && source.May(Right::Write));
    menu.Track(window, onScreen);
}

}  // namespace qov
