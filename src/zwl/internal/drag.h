// Dragging rows from a list view onto the list that it is linked to. The process has one drag at a time.
#pragma once

#include "zwl/internal/records.h"

namespace qov {

// `start` is in the list's client coordinates. The dialog captures the mouse.
void ZWLBeginDrag(const DialogRecord& dialog, const ZWLCtlRec& source, POINT start);

// A mouse message of the capturing dialog. False when it has nothing to do with a drag.
bool ZWLDragMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Esc cancels the drag, and Shift changes what a drop would do.
void ZWLDragKey(WPARAM key, bool down);

}  // namespace qov
