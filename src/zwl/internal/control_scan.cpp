// Finding a dialog's controls, and the procedures that they are subclassed with.
#include <windowsx.h>

#include "common/basics/guarded.h"
#include "zwl/internal/controls.h"
#include "zwl/items.h"

namespace qov {
namespace {

constexpr int kComboEditId = 1001;

// Says whether it swallowed the message.
using Filter = bool(const ControlPtr& control, UINT& message, WPARAM wParam, LPARAM lParam);

bool ZWLListProc(const ControlPtr& control, UINT& message, WPARAM, LPARAM lParam) {
    if (message == WM_CONTEXTMENU) {
        POINT position{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        control.dialog->Notify(*control, ZWL_NT_CONTEXTMENU, AsParam(&position));
    } else if (control->windowClass == ControlClass::ListView) {
        OnListInput(*control, message, lParam);
    }
    return false;
}

bool ZWLComboEditProc(const ControlPtr& combo, UINT& message, WPARAM wParam, LPARAM) {
    if (message != WM_KEYDOWN || wParam != VK_RETURN)
        return false;
    combo.dialog->Notify(*combo, ZWL_NT_COMBOENTER);
    return true;
}

bool ZWLButtonProc(const ControlPtr& control, UINT& message, WPARAM wParam, LPARAM) {
    const bool isPress = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    if (control->kind == ZWL_KIND_PANEL && isPress) {
        control.dialog->Notify(*control, ZWL_NT_PANELCLICK);
        return true;
    }
    if (control->kind == ZWL_KIND_PANEL && message == WM_SETTEXT)
        ZWLInvalidate(control->window);
    // An owner-drawn button would make no click of a quick second press.
    if (isPress && control->button.upFace)
        message = WM_LBUTTONDOWN;
    OnToolTipMessage(*control.dialog, *control, message, wParam);
    return false;
}

template <Filter filter>
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR controlWindow) {
    const bool swallowed = Guarded(false, [&] {
        const ControlPtr control = ZWLGetControl(reinterpret_cast<HWND>(controlWindow), kSelf);
        return control && filter(control, message, wParam, lParam);
    });
    return swallowed ? 0 : DefSubclassProc(window, message, wParam, lParam);
}

// A list view gets several messages for every row. The subclass helpers look up a window property for each, which under
// Wine is a call to its server and costs ten times what the message does.
LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const ControlPtr control = ZWLGetControl(window, kSelf);
    if (!control)
        return DefWindowProcW(window, message, wParam, lParam);
    Guarded([&] { ZWLListProc(control, message, wParam, lParam); });
    return CallWindowProcW(control->list.originalProc, window, message, wParam, lParam);
}

WNDPROC ExchangeWindowProc(HWND window, WNDPROC proc) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

struct Subclassing {
    HWND window = nullptr;
    SUBCLASSPROC proc = nullptr;
};

Subclassing SubclassingOf(const ZWLCtlRec& control) {
    switch (control.windowClass) {
    case ControlClass::ListBox: return {control.window, Subclass<ZWLListProc>};
    case ControlClass::ComboBox: return {GetDlgItem(control.window, kComboEditId), Subclass<ZWLComboEditProc>};
    case ControlClass::Button: return {control.window, Subclass<ZWLButtonProc>};
    default: return {};
    }
}

ZWLKind KindOf(ControlClass windowClass) {
    switch (windowClass) {
    case ControlClass::ListView: return ZWL_KIND_LIST;
    case ControlClass::TreeView: return ZWL_KIND_TREE;
    case ControlClass::ListBox: return ZWL_KIND_LISTBOX;
    case ControlClass::ComboBox: return ZWL_KIND_COMBOBOX;
    case ControlClass::Button: return ZWL_KIND_BUTTON;
    default: return ZWL_KIND_NONE;
    }
}

}  // namespace

void ZWLScanControls(DialogRecord& dialog) {
    for (HWND child = GetWindow(dialog.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ZWLCtlRec& control = *dialog.controls.emplace_back(std::make_unique<ZWLCtlRec>());
        control.id = GetDlgCtrlID(child);
        control.window = child;
        control.windowClass = ClassOf(child);
        control.kind = KindOf(control.windowClass);

        if (const auto [window, proc] = SubclassingOf(control); window)
            SetWindowSubclass(window, proc, 0, reinterpret_cast<DWORD_PTR>(child));
        if (control.windowClass == ControlClass::ListView) {
            control.list.originalProc = ExchangeWindowProc(child, ListViewProc);
            const LONG style = GetWindowLongA(child, GWL_STYLE) & ~LVS_TYPEMASK;
            SetWindowLongA(child, GWL_STYLE, style | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE);
        }
    }
}

void ZWLFreeControls(DialogRecord& dialog) {
    // The windows live a little longer than their records, so they must not keep what the records own.
    for (const auto& control : dialog.controls) {
        if (const auto [window, proc] = SubclassingOf(*control); window)
            RemoveWindowSubclass(window, proc, 0);
        control->button.toolTipWindow.reset();
        if (control->box.font)
            SetWindowFont(control->window, nullptr, FALSE);
        if (control->windowClass == ControlClass::TreeView)
            TreeView_SetImageList(control->window, nullptr, TVSIL_NORMAL);
        if (control->windowClass == ControlClass::ListView) {
            ZWLListView(control->window, kSelf).RemoveIcons();
            ExchangeWindowProc(control->window, control->list.originalProc);
        }
    }
}

}  // namespace qov
