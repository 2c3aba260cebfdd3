#include "filemanager/window/command_states.h"

#include <initializer_list>

#include "zwl/buttons.h"
#include "zwl/help.h"
#include "zwl/items.h"
#include "zwl/menu.h"

namespace qov {
namespace {

void Enable(HWND window, std::initializer_list<int> commands, bool enable) {
    for (const int command : commands) {
        ZWLMenu(window).Enable(command, enable);
        if (ZWLIsItemWindow(window, command) && ZWLIsItemEnabled(window, command) != enable)
            ZWLEnableItem(window, command, enable);
    }
}

void Check(HWND window, int command, bool checked) {
    ZWLMenu(window).Check(command, checked);
    if (ZWLIsButtonDown(window, command) != checked)
        ZWLSetButtonDown(window, command, checked);
}

// These two need both folders, whichever pane is active.
void BrowseUpdateSyncClone(PaneSet& panes) {
    Enable(panes.Window(), {IDM_SYNC, IDM_CLONE}, panes.Left().FolderIsOpen() && panes.Right().FolderIsOpen());
}

}  // namespace

void BrowseUpdateToolbar(PaneSet& panes) {
    const HWND window = panes.Window();
    const BrowsePane& pane = panes.Active();

    if (const auto focused = pane.List().Focused())
        Enable(window, {IDM_COPY, IDM_MOVE, IDM_DELETE, IDM_RENAME, IDM_PROPERTIES}, !focused->name.IsParent());
    Enable(window, {IDM_DRIVE_INFO}, pane.Client().May(Right::DriveInformation));
    Enable(window, {IDM_DESELECT_BY, IDM_CLEAR_SELECTION}, pane.Selection().rows > 0);
    Enable(window, {IDM_SELECT_ALL, IDM_SELECT_BY, IDM_INVERT_SELECTION}, pane.List().HasItems());
    Enable(window, {IDM_NEW_FOLDER}, pane.FolderIsOpen());
    BrowseUpdateSyncClone(panes);
    // As grey as every dialog's Help button while there is nothing to show.
    Enable(window, {IDM_HELP_TOPICS}, ZWLHasHelpFile());

    Check(window, IDM_AUTO_ARRANGE, pane.List().Sort().autoArrange);
    Check(window, IDM_LOCAL, panes.LocalMode());
    for (int view = IDM_LARGE_ICONS; view <= IDM_DETAILS; ++view)
        Check(window, view, view == IDM_LARGE_ICONS + panes.ViewMode() - QOV_VIEW_LARGE_ICONS);
}

}  // namespace qov
