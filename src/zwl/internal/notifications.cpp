// Turning WM_COMMAND and WM_NOTIFY into events.
#include <windowsx.h>

#include "zwl/help.h"
#include "zwl/internal/controls.h"

namespace qov {
namespace {

void OnEditCommand(const DialogRecord& dialog, const ZWLCtlRec& edit, int code) {
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
        dialog.NotifyFocus(edit, code == EN_SETFOCUS);
    else if (code == EN_CHANGE)
        dialog.Notify(edit, ZWL_NT_EDITCHANGE);
}

void OnListBoxCommand(const DialogRecord& dialog, const ZWLCtlRec& box, int code) {
    const int selection = ListBox_GetCurSel(box.window);
    if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) {
        dialog.NotifyFocus(box, code == LBN_SETFOCUS);
    } else if (code == LBN_SELCHANGE) {
        dialog.Notify(box, ZWL_NT_SELCHANGE, selection);
    } else if (code == LBN_DBLCLK && selection != LB_ERR) {
        dialog.Notify(box, ZWL_NT_DBLCLK, selection);
        if (box.kind == ZWL_KIND_LIST)
            dialog.Notify(box, ZWL_NT_LISTACTIVATE, selection);
    }
}

void OnComboCommand(const DialogRecord& dialog, ZWLCtlRec& combo, int code) {
    if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) {
        dialog.NotifyFocus(combo, code == CBN_SETFOCUS);
    } else if (code == CBN_DROPDOWN) {
        combo.box.droppedDown = true;
    } else if (code == CBN_CLOSEUP) {
        combo.box.droppedDown = false;
        dialog.Notify(combo, ZWL_NT_CLOSEUP, ComboBox_GetCurSel(combo.window));
    } else if (code == CBN_SELCHANGE && !combo.box.droppedDown) {
        dialog.Notify(combo, ZWL_NT_SELCHANGE, ComboBox_GetCurSel(combo.window));
    }
}

// Whether it is a command.
bool OnButtonCommand(DialogRecord& dialog, ZWLCtlRec& button, int code) {
    if (code == BN_SETFOCUS || code == BN_KILLFOCUS)
        dialog.NotifyFocus(button, code == BN_SETFOCUS);
    if (code != BN_CLICKED)
        return false;
    if (button.id == ZWL_IDHELP) {
        ZWLHelp(kHelpActiveDialog);
        return false;
    }
    return OnButtonClick(dialog, button);
}

void OnTreeNotify(const DialogRecord& dialog, const ZWLCtlRec& tree, const NMHDR& header) {
    // The ANSI and the wide form of the record differ only in what their text pointers point to.
    const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
    switch (header.code) {
    case NM_DBLCLK:
    case NM_RETURN: dialog.Notify(tree, ZWL_NT_TREEACTIVATE, AsParam(TreeView_GetSelection(tree.window))); break;
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: dialog.Notify(tree, ZWL_NT_TREESELECT, AsParam(change.itemNew.hItem)); break;
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW:
        if (change.action == TVE_EXPAND || change.action == TVE_COLLAPSE) {
            const ZWLNotifyCode code = change.action == TVE_EXPAND ? ZWL_NT_TREEEXPAND : ZWL_NT_TREECOLLAPSE;
            dialog.Notify(tree, code, AsParam(change.itemNew.hItem));
        }
        break;
    }
}

}  // namespace

void ZWLOnCommand(DialogRecord& dialog, int id, int code, HWND sender) {
    if (id == IDCANCEL)
        id = ZWL_IDCANCEL;
    bool isCommand = id >= ZWL_CMD_FIRST && id <= ZWL_CMD_LAST;

    ZWLCtlRec* control = ZWLFindControl(dialog, id);
    switch (control ? control->windowClass : ControlClass::Other) {
    case ControlClass::Edit: OnEditCommand(dialog, *control, code); break;
    case ControlClass::ListBox: OnListBoxCommand(dialog, *control, code); break;
    case ControlClass::ComboBox: OnComboCommand(dialog, *control, code); break;
    case ControlClass::Button:
        // A menu item or a key with a button's id counts as a click on it.
        isCommand = OnButtonCommand(dialog, *control, sender ? code : BN_CLICKED) && (isCommand || dialog.isPage);
        break;
    default: break;
    }

    if (isCommand && dialog.Raise(ZWL_EV_COMMAND, id) == ZWL_DEFAULT)
        EndDialogNow(dialog, id);
}

LRESULT TranslateNotify(DialogRecord& dialog, NMHDR& header) {
    ZWLCtlRec* control = ZWLFindControlWindow(dialog, header.hwndFrom);
    if (!control)
        return 0;
    if (header.code == static_cast<UINT>(NM_SETFOCUS) || header.code == static_cast<UINT>(NM_KILLFOCUS))
        dialog.NotifyFocus(*control, header.code == static_cast<UINT>(NM_SETFOCUS));
    else if (control->windowClass == ControlClass::TreeView)
        OnTreeNotify(dialog, *control, header);
    else if (control->windowClass == ControlClass::ListView)
        return OnListNotify(dialog, *control, header);
    return 0;
}

}  // namespace qov
