#include "filemanager/window/menu_table.h"

#include <span>

#include "filemanager/resource_ids.h"

namespace qov {
namespace {

struct Key {
    uint32_t code = 0;
    uint8_t modifiers = 0;
};

struct MenuRow {
    int command;
    const char* text;
    Key systemKey;
    Key productKey;
    std::span<const MenuRow> submenu;

    Key KeyIn(QovHotkeyLayout layout) const { return layout == QOV_HOTKEYS_SYSTEM ? systemKey : productKey; }
};

constexpr Key F(uint32_t number, uint8_t modifiers = 0) {
    return {ZWLFunctionKey(number), modifiers};
}

constexpr MenuRow kSeparator{IDM_SEPARATOR, ""};

constexpr MenuRow kFileMenu[] = {
    {IDM_COPY, "&Copy File(s)", {}, F(5)},
    {IDM_MOVE, "&Move File(s)", {}, F(6)},
    {IDM_SYNC, "&Sync File(s)"},
    {IDM_CLONE, "C&lone File(s)"},
    kSeparator,
    {IDM_NEW_FOLDER, "&New Folder", {}, F(7)},
    kSeparator,
    {IDM_DRIVE_INFO, "Drive &Info"},
    kSeparator,
    {IDM_DELETE, "&Delete", {ZWL_KEY_DELETE}, F(8)},
    {IDM_RENAME, "&Rename", F(2)},
    {IDM_PROPERTIES, "&Properties", {ZWL_KEY_ENTER, ZWL_MOD_ALT}, F(1, ZWL_MOD_SHIFT)},
    kSeparator,
    {IDM_CLOSE, "Cl&ose", F(4, ZWL_MOD_ALT), F(10)},
};

constexpr MenuRow kEditMenu[] = {
    {IDM_SELECT_ALL, "Select &All", {'A', ZWL_MOD_CTRL}},
    {IDM_SELECT_BY, "Select &By", {VK_ADD}, {VK_ADD}},
    {IDM_DESELECT_BY, "&Deselect By", {VK_SUBTRACT}, {VK_SUBTRACT}},
    {IDM_INVERT_SELECTION, "&Invert Selection", {VK_MULTIPLY}, {VK_MULTIPLY}},
    {IDM_CLEAR_SELECTION, "C&lear Selection"},
};

constexpr MenuRow kArrangeMenu[] = {
    {IDM_BY_NAME, "by &Name", {}, F(3, ZWL_MOD_CTRL)},
    {IDM_BY_TYPE, "by &Type", {}, F(4, ZWL_MOD_CTRL)},
    {IDM_BY_SIZE, "by Si&ze", {}, F(6, ZWL_MOD_CTRL)},
    {IDM_BY_DATE, "by &Date", {}, F(5, ZWL_MOD_CTRL)},
    kSeparator,
    {IDM_AUTO_ARRANGE, "&Auto Arrange"},
};

constexpr MenuRow kViewMenu[] = {
    {IDM_LARGE_ICONS, "Lar&ge Icons"},
    {IDM_SMALL_ICONS, "S&mall Icons"},
    {IDM_LIST, "&List"},
    {IDM_DETAILS, "&Details"},
    kSeparator,
    {IDM_LOCAL, "L&ocal"},
    kSeparator,
    {IDM_ARRANGE_MENU, "Arrange &Icons", {}, {}, kArrangeMenu},
    kSeparator,
    {IDM_REFRESH, "&Refresh", F(5), {'R', ZWL_MOD_CTRL}},
};

constexpr MenuRow kOptionsMenu[] = {
    {IDM_OPTIONS, "&Options"},
    kSeparator,
    {IDM_VIEW_LOG, "&View File Manager log file"},
    {IDM_SCRIPT, "&Script"},
};

constexpr MenuRow kHelpMenu[] = {{IDM_HELP_TOPICS, "&Help Topics", F(1), F(1)}};

constexpr MenuRow BrowseMenuTable[] = {
    {IDM_FILE_MENU, "&File", {}, {}, kFileMenu}, {IDM_EDIT_MENU, "&Edit", {}, {}, kEditMenu},
    {IDM_VIEW_MENU, "&View", {}, {}, kViewMenu}, {IDM_OPTIONS_MENU, "&Options", {}, {}, kOptionsMenu},
    {IDM_HELP_MENU, "&Help", {}, {}, kHelpMenu},
};

constexpr MenuRow kKeysWithoutItem[] = {
    {IDM_LEFT_DRIVES, "", {}, F(1, ZWL_MOD_ALT)},
    {IDM_REMOTE_DRIVES, "", {}, F(2, ZWL_MOD_ALT)},
    {IDM_UNUSED_KEY, "", {}, F(9)},
    {IDM_TOGGLE_ROW, "", {}, {ZWL_KEY_INSERT}},
    {IDM_PARENT_FOLDER, "", {ZWL_KEY_BACKSPACE}, {ZWL_KEY_BACKSPACE}},
};

// The names of the library's key codes from 4 on, as menus show them.
constexpr uint32_t kFirstNamedKey = 4;
constexpr const char* kKeyNames[] = {
    "Break",        "Backspace", "Tab",    "Backtab",     "CR",       "Shift",       "Ctrl",
    "Alt",          "AltGraf",   "Pause",  "Caps lock",   "Escape",   "Space",       "PgUp",
    "PgDn",         "End",       "Home",   "Left Arrow",  "Up Arrow", "Right Arrow", "Down Arrow",
    "Print Screen", "Insert",    "Delete", "Scroll Lock", "Num Lock", "Enter",       "Sys Req",
};
static_assert(kFirstNamedKey + std::size(kKeyNames) == ZWL_KEY_F1);

std::string KeyName(uint32_t code) {
    if (code < kFirstNamedKey)
        return {};
    if (code < ZWL_KEY_F1)
        return kKeyNames[code - kFirstNamedKey];
    if (code <= ZWL_KEY_F12)
        return 'F' + std::to_string(code - ZWL_KEY_F1 + 1);
    switch (code) {
    case VK_MULTIPLY: return "*";
    case VK_ADD: return "+";
    case VK_SUBTRACT: return "-";
    default: return {static_cast<char>(code)};
    }
}

std::string ItemText(const MenuRow& row, QovHotkeyLayout layout) {
    const Key key = row.KeyIn(layout);
    if (key.code == 0)
        return row.text;
    const auto held = [&](uint8_t modifier, const char* name) { return key.modifiers & modifier ? name : ""; };
    return std::string(row.text) + '\t' + held(ZWL_MOD_SHIFT, "Shift+") + held(ZWL_MOD_CTRL, "Ctrl+") +
           held(ZWL_MOD_ALT, "Alt+") + KeyName(key.code);
}

std::vector<ZWLMenuItem> MenuItems(std::span<const MenuRow> rows, QovHotkeyLayout layout, bool restricted) {
    std::vector<ZWLMenuItem> items;
    for (const MenuRow& row : rows) {
        items.push_back({row.command, ItemText(row, layout), MenuItems(row.submenu, layout, restricted)});
        if (restricted && row.command == IDM_OPTIONS)
            break;
    }
    return items;
}

void CollectKeys(std::span<const MenuRow> rows, QovHotkeyLayout layout, std::vector<ZWLAccelKey>& keys) {
    for (const MenuRow& row : rows) {
        if (const Key key = row.KeyIn(layout); key.code != 0)
            keys.push_back({key.modifiers, key.code, row.command});
        CollectKeys(row.submenu, layout, keys);
    }
}

}  // namespace

std::vector<ZWLMenuItem> BrowseMenuItems(QovHotkeyLayout layout, bool restricted) {
    return MenuItems(BrowseMenuTable, layout, restricted);
}

std::vector<ZWLAccelKey> BrowseCollectKeys(QovHotkeyLayout layout) {
    std::vector<ZWLAccelKey> keys;
    CollectKeys(BrowseMenuTable, layout, keys);
    CollectKeys(kKeysWithoutItem, layout, keys);
    return keys;
}

}  // namespace qov
