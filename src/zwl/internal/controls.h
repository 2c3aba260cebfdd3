// A dialog's controls: finding them, and turning what they report into events.
#pragma once

#include "zwl/internal/records.h"

namespace qov {

// Records and subclasses the dialog's child windows; and lets go of them again.
void ZWLScanControls(DialogRecord& dialog);
void ZWLFreeControls(DialogRecord& dialog);

// WM_COMMAND, and WM_NOTIFY with its message result.
void ZWLOnCommand(DialogRecord& dialog, int id, int code, HWND sender);
LRESULT TranslateNotify(DialogRecord& dialog, NMHDR& header);

// Ends a dialog of either kind without regard to its children.
void EndDialogNow(const DialogRecord& dialog, int code);

// The list view's share.
LRESULT OnListNotify(DialogRecord& dialog, ZWLCtlRec& control, NMHDR& header);
void OnListInput(ZWLCtlRec& control, UINT message, LPARAM lParam);
void SortRows(ZWLCtlRec& control, int column);
const ZWLRowString* RowFields(const ZWLCtlRec& control, int index);
bool IsParentRow(const ZWLCtlRec& control, int index);
bool IsFolderRow(const ZWLCtlRec& control, int index);
void SetRowState(ZWLCtlRec& control, int index, UINT mask, UINT state);
int RowAt(HWND list, POINT client);

// The buttons' share. OnButtonClick says whether the click is a command.
bool OnButtonClick(DialogRecord& dialog, ZWLCtlRec& control);
void OnToolTipMessage(DialogRecord& dialog, ZWLCtlRec& control, UINT message, WPARAM wParam);

// WM_DRAWITEM.
void ZWLDrawButton(DialogRecord& dialog, ZWLCtlRec& control, const DRAWITEMSTRUCT& item);
void ZWLDrawListBox(DialogRecord& dialog, ZWLCtlRec& control, const DRAWITEMSTRUCT& item);
void ZWLDrawComboBox(ZWLCtlRec& control, const DRAWITEMSTRUCT& item);
void DrawHeaderStrip(const ZWLCtlRec& list, const DRAWITEMSTRUCT& item);

// The icon on that background, as a list box or combo box draws it.
UniqueBitmap MakeBoxImage(HICON icon, COLORREF background);

}  // namespace qov
