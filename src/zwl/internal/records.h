// What the library knows about each of its dialogs and their controls.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "qov/window.h"
#include "zwl/buttons.h"
#include "zwl/drawing.h"
#include "zwl/list_box.h"
#include "zwl/list_view.h"

namespace qov {

// A record that comes from the counted allocator.
struct Counted {
    static void* operator new(size_t size);
    static void operator delete(void* block);
};

using UniqueImageList = Owned<HIMAGELIST, ImageList_Destroy>;

enum class ControlClass { Other, Edit, Button, ListBox, ComboBox, ListView, TreeView };

// What a control is used as. A list box can also be a table or an outline, a button a panel.
enum ZWLKind {
    ZWL_KIND_NONE,
    ZWL_KIND_LIST,
    ZWL_KIND_TREE,
    ZWL_KIND_LISTBOX,
    ZWL_KIND_COMBOBOX,
    ZWL_KIND_BUTTON,
    ZWL_KIND_PANEL,
};

struct ListRow : Counted {
    ZWLRowString fields;
};

struct ListState {
    WNDPROC originalProc = nullptr;
    std::vector<ZWLColumn> columns;
    std::unordered_map<LPARAM, std::unique_ptr<ListRow>> rows;  // By the row's item data.
    UniqueImageList normalImages;
    UniqueImageList smallImages;
    HWND dropTarget = nullptr;
    int sortColumn = 0;
    bool sticky = false;
    bool updating = false;  // The library itself is changing the selection.
    // The row of the latest input, if that was a right click, and whether the row was selected before it.
    int rightClickedRow = -1;
    bool wasSelected = false;
};

struct TreeState {
    UniqueImageList images;
    int iconCount = 0;
    bool redrawHeld = false;  // Its owner fills it out of sight.
};

struct BoxState {
    ZWLBoxColumns columns;  // No widths: plain mode.
    std::vector<UniqueBitmap> normalImages;
    std::vector<UniqueBitmap> selectedImages;
    UniqueFont font;
    int caretRow = -1;
    bool droppedDown = false;
};

struct ButtonState {
    UniqueBitmap upFace;
    UniqueBitmap downFace;
    UniqueBitmap disabledFace;
    std::vector<int> group;
    bool toggle = false;
    bool down = false;
    std::string toolTip;
    Owned<HWND, DestroyWindow> toolTipWindow;
};

struct PanelState {
    ZWLColorCode textColor = ZWLColorCode::Black;
    ZWLColorCode background = ZWLColorCode::None;
    ZWLFontKind fontKind = ZWL_FONT_CONTROL;
    UniqueFont font;
};

struct ZWLCtlRec : Counted {
    int id = 0;
    HWND window = nullptr;
    ControlClass windowClass = ControlClass::Other;
    ZWLKind kind = ZWL_KIND_NONE;
    ListState list;
    TreeState tree;
    BoxState box;
    ButtonState button;
    PanelState panel;
};

// How a Dialog answers ZWL_EV_CLOSE: its handler has done whatever is to be done.
inline constexpr int32_t kCloseHandled = INT32_MIN;

// Shared with whoever is handling one of the dialog's messages, because any event may destroy the dialog.
struct DialogRecord : Counted {
    // The event procedure's answer; 0 when there is none, or none any more.
    int32_t Raise(int32_t event, uint32_t p1 = 0, uint32_t p2 = 0) const;
    void Notify(const ZWLCtlRec& control, ZWLNotifyCode code, uint32_t p2 = 0) const;
    void NotifyFocus(const ZWLCtlRec& control, bool gained) const;

    HWND window = nullptr;
    HWND parent = nullptr;
    ZWLEventProc proc = nullptr;
    void* userData = nullptr;
    std::shared_ptr<void> owned;  // Goes with the record.
    uint32_t helpId = 0;
    uint32_t flags = 0;
    bool attached = false;  // Not created by the library, and not in the window array.
    bool isPage = false;
    bool afterInitPending = false;
    bool closing = false;  // Waiting for the child dialogs to close.
    LPARAM lastSize = 0;
    std::array<HWND, 10> children{};
    std::vector<std::unique_ptr<ZWLCtlRec>> controls;
};

using DialogPtr = std::shared_ptr<DialogRecord>;

template <class Data>
uint32_t AsParam(Data* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

constexpr uint32_t AsParam(int high, int low) {
    return static_cast<uint32_t>(MAKELONG(low, high));
}

ControlClass ClassOf(HWND window);

DialogPtr AddDialog(HWND window);
void RemoveDialog(HWND window);

// Null for any window that has no live record of this library.
DialogPtr ZWLGetDialog(HWND window);

ZWLCtlRec* ZWLFindControl(const DialogRecord& dialog, int id);
ZWLCtlRec* ZWLFindControlWindow(const DialogRecord& dialog, HWND window);

// A control's record, kept alive together with its dialog's.
struct ControlPtr {
    explicit operator bool() const { return control != nullptr; }
    ZWLCtlRec* operator->() const { return control; }
    ZWLCtlRec& operator*() const { return *control; }

    DialogPtr dialog;
    ZWLCtlRec* control = nullptr;
};

ControlPtr ZWLGetControl(HWND window, int id);
// Empty unless the control is of that class.
ControlPtr ZWLGetControl(HWND window, int id, ControlClass windowClass);

}  // namespace qov
