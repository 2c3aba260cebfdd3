// What the window does when a pane's caption, combo boxes or list report something.
#include <windows.h>

#include <windowsx.h>

#include <numeric>

#include "filemanager/model/folder_path.h"
#include "filemanager/openwith/popup_menus.h"
#include "filemanager/window/browse_ctx.h"
#include "filemanager/window/command_states.h"

namespace qov {

// Controls also report while the panes are being set up.
BrowsePane* BrowseCtx::PaneOf(int controlId) {
    return panes_ ? panes_->OfControl(controlId) : nullptr;
}

void BrowseCtx::OnFocus(int id, bool gained) {
    const BrowsePane* pane = PaneOf(id);
    // Wine leaves the text highlighted, as if the box still had the focus.
    if (pane && !gained && id == pane->Controls().path)
        ComboBox_SetEditSel(Item(id), -1, 0);
    // A key drops the remote pane's drives down in Local mode too, but no command may act on rows that nobody sees.
    if (!gained || !pane || pane == &panes_->Active() || !panes_->IsShown(*pane))
        return;
    panes_->Activate(pane->Id());
    BrowseUpdateToolbar(*panes_);
}

void BrowseCtx::OnPanelClick(int id) {
    if (const BrowsePane* pane = PaneOf(id); pane && pane != &panes_->Active())
        Focus(pane->Controls().list);
}

void BrowseCtx::OnSelChange(int id, int index) {
    BrowsePane* pane = PaneOf(id);
    if (pane && id == pane->Controls().drives)
        pane->GoToDriveEntry(index);
    else if (pane)
        pane->GoToHistoryEntry(index);
}

void BrowseCtx::OnCloseUp(int id, int index) {
    OnSelChange(id, index);
    if (const BrowsePane* pane = PaneOf(id); pane && !panes_->IsShown(*pane) && GetFocus() == Item(id))
        Focus(panes_->Active().Controls().list);
}

void BrowseCtx::OnComboEnter(int id) {
    if (BrowsePane* pane = PaneOf(id))
        pane->BrowseGoToPath(Text(id));
}

void BrowseCtx::OnListActivate(int id, int row) {
    BrowsePane* pane = PaneOf(id);
    if (const auto activated = pane ? pane->List().At(row) : std::nullopt)
        BrowseActivateItem(*pane, activated->name);
}

void BrowseCtx::BrowseActivateItem(BrowsePane& pane, const RowName& name) {
    if (name.IsFolder())
        pane.BrowseGoToPath(FolderOfRow(pane.Folder(), name).value_or(""));
    else
        openWith_->PostDefaultVerb(pane, name);
}

void BrowseCtx::OnContextMenu(int id, POINT onScreen) {
    const BrowsePane* pane = PaneOf(id);
    if (!pane)
        return;
    // The keyboard gives no position.
    if (RECT list; onScreen.x == -1 && onScreen.y == -1 && GetWindowRect(Item(id), &list))
        onScreen = {std::midpoint(list.left, list.right), std::midpoint(list.top, list.bottom)};
    // The menu's commands act on the active pane.
    Focus(id);
    openWith_->OpenWithMenu(*pane, onScreen);
}

void BrowseCtx::OnItemState(int id, const ZWLItemState& state) {
    BrowsePane* pane = PaneOf(id);
    if (pane && (state.mask & ZWL_STATE_SELECTED))
        pane->OnListChanged();
    if (pane && (state.mask & state.state & ZWL_STATE_FOCUSED))
        BrowseUpdateToolbar(*panes_);
}

void BrowseCtx::OnColumnClick(int id, int column, bool) {
    BrowsePane* pane = PaneOf(id);
    if (!pane)
        return;
    SortSettings sort = pane->List().Sort();
    sort.descending ^= sort.column == column;
    sort.column = static_cast<PaneColumn>(column);
    panes_->SetSort(*pane, sort);
}

void BrowseCtx::OnDrop(int sourceId, const ZWLDrop& drop) {
    BrowsePane* source = PaneOf(sourceId);
    if (!source)
        return;
    drop_ = {source->Id(), source->List().At(drop.sourceItem), panes_->OtherThan(*source).List().At(drop.targetItem)};
    if (drop.op == ZWL_DROP_RIGHT_BUTTON)
        BrowseDropMenu(Window(), source->Client(), panes_->OtherThan(*source).Client(), {drop.x, drop.y});
    else
        FinishDrop(drop.op == ZWL_DROP_SHIFT ? IDM_MOVE_HERE : IDM_COPY_HERE);
}

}  // namespace qov
