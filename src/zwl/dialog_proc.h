// Dialogs run by a plain event procedure. The module's own dialogs are written on top of this: see dialog.h.
#pragma once

#include <span>

#include "qov/window.h"

namespace qov {

// Modal: the code that ended it. With ZWL_DLG_MODELESS: its window. 0 on failure.
INT_PTR ZWLDialog(HINSTANCE instance, int templateId, uint32_t helpId, HWND parent, ZWLEventProc proc, uint32_t flags,
                  void* userData);

// Closes the dialog's child dialogs first; it then gets a close request of its own when the last has gone.
// A window that is not the library's is destroyed.
void ZWLCloseDialog(HWND window, int endCode);

// Lets the library's control wrappers work in a dialog that it does not run.
bool ZWLAttachDialog(HWND window, HWND parent, uint32_t flags = 0);
bool ZWLDetachDialog(HWND window);

// What such a dialog calls on WM_NOTIFY.
void ZWLOnNotify(HWND dialog, NMHDR& header);

// 0, or 1 when the window is not the library's.
int ZWLSetUserData(HWND dialog, void* data);
void* ZWLGetUserData(HWND dialog);

// These controls become tab stops, and no others.
void ZWLSetTabStops(HWND dialog, std::span<const int> ids);

}  // namespace qov
