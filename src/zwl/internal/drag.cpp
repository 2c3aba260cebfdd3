#include "zwl/internal/drag.h"

#include <windowsx.h>

#include <optional>

#include "zwl/internal/controls.h"
#include "zwl/items.h"
#include "zwl/resource_ids.h"
#include "zwl/system.h"

namespace qov {
namespace {

// Targets that are no row.
constexpr int kOnList = -1;
constexpr int kOutside = -2;

struct Drag {
    HWND dialog = nullptr;
    HWND source = nullptr;
    HWND targetList = nullptr;
    int sourceRow = -1;
    int targetRow = kOnList;
    bool shift = false;
    POINT position{};  // On the screen.
    UniqueImageList image;
};

std::optional<Drag> drag;

UniqueImageList ImageOfIcon(int resourceId) {
    const int size = GetSystemMetrics(SM_CXICON);
    UniqueImageList image(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0));
    ImageList_AddIcon(image.get(), ZWLLoadIcon(resourceId).get());
    return image;
}

void Highlight(int row, bool on) {
    if (row >= 0)
        ListView_SetItemState(drag->targetList, row, on ? LVIS_DROPHILITED : 0, LVIS_DROPHILITED);
}

int TargetAt(POINT position) {
    const ControlPtr target = ZWLGetControl(drag->targetList, kSelf);
    if (!target || WindowFromPoint(position) != drag->targetList)
        return kOutside;
    ScreenToClient(drag->targetList, &position);
    const int row = RowAt(drag->targetList, position);
    return IsFolderRow(*target, row) ? row : kOnList;
}

void ZWLDragMove(POINT position, bool shift) {
    drag->position = position;
    drag->shift = shift;
    ImageList_DragMove(position.x, position.y);

    const int target = TargetAt(position);
    SetCursor(target == kOutside
                  ? LoadCursorA(nullptr, IDC_NO)
                  : LoadCursorA(ZWLInstance(), MAKEINTRESOURCEA(shift ? IDC_DROP_SHIFT : IDC_DROP_PLAIN)));
    if (target == drag->targetRow)
        return;
    // The image keeps a copy of what lies under it.
    ImageList_DragShowNolock(FALSE);
    Highlight(std::exchange(drag->targetRow, target), false);
    Highlight(target, true);
    UpdateWindow(drag->targetList);
    ImageList_DragShowNolock(TRUE);
}

Drag ZWLEndDrag() {
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    Highlight(drag->targetRow, false);
    Drag ended = *std::exchange(drag, std::nullopt);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (GetCapture() == ended.dialog)
        ReleaseCapture();
    return ended;
}

void Drop(POINT position, bool rightButton) {
    ZWLDragMove(position, drag->shift);
    const Drag ended = ZWLEndDrag();
    const ControlPtr source = ZWLGetControl(ended.source, kSelf);
    if (!source || ended.targetRow == kOutside)
        return;
    const uint8_t op = rightButton ? ZWL_DROP_RIGHT_BUTTON : ended.shift ? ZWL_DROP_SHIFT : ZWL_DROP_PLAIN;
    ZWLDrop drop{op, ended.sourceRow, ended.targetRow, position.x, position.y};
    source.dialog->Notify(*source, ZWL_NT_DROP, AsParam(&drop));
}

}  // namespace

void ZWLBeginDrag(const DialogRecord& dialog, const ZWLCtlRec& source, POINT start) {
    int folders = 0, files = 0, lastRow = -1;
    for (int row = -1; (row = ListView_GetNextItem(source.window, row, LVNI_SELECTED)) >= 0;) {
        if (IsParentRow(source, row))
            continue;
        ++(IsFolderRow(source, row) ? folders : files);
        lastRow = row;
    }
    if (drag || lastRow < 0)
        return;

    drag = Drag{dialog.window, source.window, source.list.dropTarget};
    if (folders + files == 1) {
        POINT corner;
        drag->sourceRow = lastRow;
        drag->image.reset(ListView_CreateDragImage(source.window, lastRow, &corner));
    } else {
        drag->image = ImageOfIcon(!files ? IDI_DRAG_FOLDERS : !folders ? IDI_DRAG_FILES : IDI_DRAG_MIXED);
    }

    ClientToScreen(source.window, &start);
    drag->position = start;
    ImageList_BeginDrag(drag->image.get(), 0, 0, 0);
    ImageList_DragEnter(nullptr, start.x, start.y);
    SetCapture(dialog.window);
}

bool ZWLDragMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!drag || drag->dialog != dialog)
        return false;
    POINT position{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(dialog, &position);

    if (message == WM_MOUSEMOVE)
        ZWLDragMove(position, wParam & MK_SHIFT);
    else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP)
        Drop(position, message == WM_RBUTTONUP);
    else
        ZWLEndDrag();
    return true;
}

void ZWLDragKey(WPARAM key, bool down) {
    if (drag && key == VK_ESCAPE)
        ZWLEndDrag();
    else if (drag && key == VK_SHIFT)
        ZWLDragMove(drag->position, down);
}

}  // namespace qov
