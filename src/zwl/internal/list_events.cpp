// What a list view reports, and which changes of its selection are refused.
#include <windowsx.h>

#include "zwl/internal/controls.h"
#include "zwl/internal/drag.h"

namespace qov {
namespace {

constexpr UINT kFocusedAndSelected = LVIS_FOCUSED | LVIS_SELECTED;
static_assert(ZWL_STATE_FOCUSED == LVIS_FOCUSED && ZWL_STATE_SELECTED == LVIS_SELECTED);

// A control may ask more than once during one click, so the outcome is set rather than toggled.
void ApplyRightClick(ZWLCtlRec& control) {
    const int row = control.list.rightClickedRow;
    const bool select = !control.list.wasSelected && !IsParentRow(control, row);
    SetRowState(control, row, kFocusedAndSelected, select ? kFocusedAndSelected : LVIS_FOCUSED);
}

bool RefusesChange(ZWLCtlRec& control, const NMLISTVIEW& change) {
    if (!(change.uChanged & LVIF_STATE))
        return false;
    const bool selected = change.uNewState & LVIS_SELECTED;
    const bool focused = change.uNewState & LVIS_FOCUSED;

    if (selected && IsParentRow(control, change.iItem)) {
        if (focused)
            SetRowState(control, change.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
        return true;
    }
    if (!control.list.sticky || control.list.updating)
        return false;
    if (!selected || !focused)
        return (change.uNewState ^ change.uOldState) & LVIS_SELECTED;

    if (change.iItem == control.list.rightClickedRow)
        ApplyRightClick(control);
    else
        SetRowState(control, change.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
    return true;
}

void ReportChange(const DialogRecord& dialog, const ZWLCtlRec& control, const NMLISTVIEW& change) {
    const UINT changed = (change.uNewState ^ change.uOldState) & kFocusedAndSelected;
    if (!(change.uChanged & LVIF_STATE) || !changed)
        return;
    ZWLItemState state{.index = change.iItem, .mask = changed, .state = change.uNewState & changed};
    dialog.Notify(control, ZWL_NT_ITEMSTATE, AsParam(&state));
}

void OnColumnClick(const DialogRecord& dialog, ZWLCtlRec& control, int column) {
    if (static_cast<size_t>(column) >= control.list.columns.size())
        return;
    dialog.Notify(control, ZWL_NT_COLUMNCLICK, AsParam(column, control.list.columns[column].direction));
    SortRows(control, column);
}

}  // namespace

void OnListInput(ZWLCtlRec& control, UINT message, LPARAM lParam) {
    ListState& list = control.list;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) {
        list.rightClickedRow = RowAt(control.window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        list.wasSelected = ListView_GetItemState(control.window, list.rightClickedRow, LVIS_SELECTED);
    } else if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_KEYDOWN) {
        list.rightClickedRow = -1;
    }
}

LRESULT OnListNotify(DialogRecord& dialog, ZWLCtlRec& control, NMHDR& header) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    switch (header.code) {
    case NM_DBLCLK:
    case NM_RETURN:
        if (const int row = ListView_GetNextItem(control.window, -1, LVNI_FOCUSED); row >= 0)
            dialog.Notify(control, ZWL_NT_LISTACTIVATE, row);
        break;
    case NM_RCLICK:
        // A click on the row that is focused and selected already changes no state.
        if (control.list.sticky && control.list.rightClickedRow >= 0)
            ApplyRightClick(control);
        break;
    case LVN_COLUMNCLICK: OnColumnClick(dialog, control, change.iSubItem); break;
    case LVN_ITEMCHANGING: return RefusesChange(control, change);
    case LVN_ITEMCHANGED: ReportChange(dialog, control, change); break;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG: ZWLBeginDrag(dialog, control, change.ptAction); break;
    case LVN_DELETEALLITEMS: control.list.rows.clear(); return TRUE;  // No notification for each row.
    case LVN_MARQUEEBEGIN: return control.list.sticky;
    }
    return 0;
}

}  // namespace qov
