#include "zwl/dialog_proc.h"

#include <windowsx.h>

#include <algorithm>

#include "common/basics/guarded.h"
#include "common/basics/scope_exit.h"
#include "zwl/help.h"
#include "zwl/internal/controls.h"
#include "zwl/internal/drag.h"
#include "zwl/internal/window_array.h"
#include "zwl/items.h"
#include "zwl/system.h"

namespace qov {
namespace {

bool HasChildren(const DialogRecord& dialog) {
    return std::ranges::any_of(dialog.children, [](HWND child) { return child != nullptr; });
}

void JoinParent(const DialogRecord& dialog) {
    if (const DialogPtr parent = ZWLGetDialog(dialog.parent)) {
        if (const auto slot = std::ranges::find(parent->children, nullptr); slot != parent->children.end())
            *slot = dialog.window;
    }
}

void LeaveParent(const DialogRecord& dialog) {
    const DialogPtr parent = ZWLGetDialog(dialog.parent);
    if (!parent)
        return;
    std::ranges::replace(parent->children, dialog.window, nullptr);
    if (!HasChildren(*parent) && std::exchange(parent->closing, false))
        PostMessageA(parent->window, WM_CLOSE, 0, 0);
}

void Release(DialogRecord& dialog) {
    dialog.proc = nullptr;
    ZWLDragMessage(dialog.window, WM_CANCELMODE, 0, 0);
    LeaveParent(dialog);
    if (!dialog.attached)
        ZWLFreeWindow(dialog.window);
    ZWLFreeControls(dialog);
    RemoveDialog(dialog.window);
}

// Whether the dialog manager is to choose the focus.
bool OnInitDialog(HWND window, const ZWLDlgRec* given) {
    if (!given || given->magic != ZWL_DLG_MAGIC)
        return false;
    const DialogPtr dialog = AddDialog(window);
    dialog->parent = given->parent;
    dialog->userData = given->userData;
    dialog->helpId = given->helpId;
    dialog->flags = given->flags;

    if (!ZWLHasHelpFile())
        ZWLEnableItem(window, ZWL_IDHELP, false);
    ZWLAllocWindow(window, dialog->flags);
    JoinParent(*dialog);
    ZWLCenterWindow(window);
    ZWLScanControls(*dialog);

    // Only now, so that no event comes before the first.
    dialog->proc = given->proc;
    dialog->Raise(ZWL_EV_INIT, AsParam(dialog->userData));
    ZWLTakeOwnersIcon(window);
    dialog->afterInitPending = true;
    PostMessageA(window, ZWL_MSG_AFTERINIT, 0, 0);

    // A modeless dialog gets its focus when it is activated. A hidden one must not take it from another window.
    return !(dialog->flags & ZWL_DLG_MODELESS) && !IsChild(window, GetFocus());
}

// This message and the next are also the dialog manager's own, so their parameters may be anything.
bool OnAfterInit(DialogRecord& dialog, WPARAM wParam) {
    if (wParam != 0 || !std::exchange(dialog.afterInitPending, false))
        return false;
    dialog.Raise(ZWL_EV_AFTERINIT);
    return true;
}

bool OnCaretMoved(const DialogRecord& dialog, LPARAM record) {
    for (const auto& control : dialog.controls) {
        if (reinterpret_cast<LPARAM>(control.get()) == record) {
            ZWLItemState state{
                .index = ListBox_GetCaretIndex(control->window), .mask = ZWL_STATE_FOCUSED, .state = ZWL_STATE_FOCUSED};
            dialog.Notify(*control, ZWL_NT_ITEMSTATE, AsParam(&state));
            return true;
        }
    }
    return false;
}

INT_PTR OnDestroy(DialogRecord& dialog) {
    const ScopeExit release([&] { Release(dialog); });
    const int32_t result = dialog.Raise(ZWL_EV_DESTROY);
    return result == ZWL_DEFAULT ? TRUE : result;
}

// Left unhandled, the request comes back as a Cancel command.
bool OnClose(const DialogRecord& dialog) {
    const int32_t answer = dialog.Raise(ZWL_EV_CLOSE);
    if (answer == ZWL_DEFAULT)
        ZWLCloseDialog(dialog.window, 0);
    return answer == ZWL_DEFAULT || answer == kCloseHandled;
}

void OnSize(DialogRecord& dialog, LPARAM size) {
    if (size != 0 && std::exchange(dialog.lastSize, size) != size)
        dialog.Raise(ZWL_EV_SIZE, AsParam(LOWORD(size), HIWORD(size)));
}

void OnPositionChanged(const DialogRecord& dialog, const WINDOWPOS& position) {
    constexpr UINT kUnchanged = SWP_NOSIZE | SWP_NOMOVE;
    if ((position.flags & kUnchanged) == kUnchanged)
        return;
    // The message's own values mean nothing where a flag says "unchanged".
    const ZWLRect frame = ZWLGetItemRect(dialog.window, kSelf);
    dialog.Raise(ZWL_EV_MOVE, AsParam(frame.x, frame.y), AsParam(frame.width, frame.height));
}

void OnSysCommand(const DialogRecord& dialog, WPARAM command) {
    constexpr WPARAM kCommandBits = 0xFFF0;
    constexpr std::pair<WPARAM, ZWLSysCommand> kReported[] = {
        {SC_MINIMIZE, ZWL_SC_MINIMIZE}, {SC_MAXIMIZE, ZWL_SC_MAXIMIZE}, {SC_RESTORE, ZWL_SC_RESTORE}};
    for (const auto& [system, own] : kReported) {
        if ((command & kCommandBits) == system)
            dialog.Raise(ZWL_EV_SYSCOMMAND, own);
    }
}

void OnDrawItem(DialogRecord& dialog, const DRAWITEMSTRUCT& item) {
    ZWLCtlRec* control = ZWLFindControl(dialog, static_cast<int>(item.CtlID));
    if (control && item.CtlType == ODT_BUTTON)
        ZWLDrawButton(dialog, *control, item);
    else if (control && item.CtlType == ODT_LISTBOX)
        ZWLDrawListBox(dialog, *control, item);
    else if (control && item.CtlType == ODT_COMBOBOX && item.itemAction != ODA_FOCUS)
        ZWLDrawComboBox(*control, item);
}

void OnHelpKey() {
    if (GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0)
        ZWLHelp(kHelpActiveDialog);
}

// The messages that the default handling sees as well.
void Observe(DialogRecord& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE) {
        const bool active = LOWORD(wParam) != WA_INACTIVE;
        if (SetWindowActive(dialog.window, active) && active)
            ZWLHelpHookOn(dialog.window, dialog.helpId);
    } else if (message == WM_WINDOWPOSCHANGED) {
        OnPositionChanged(dialog, *reinterpret_cast<const WINDOWPOS*>(lParam));
    } else if (message == WM_SYSCOMMAND) {
        OnSysCommand(dialog, wParam);
    } else if (message == WM_HELP) {
        OnHelpKey();
    } else if (message == ZWL_EV_COMMAND || message == ZWL_EV_NOTIFY || message >= ZWL_EV_FIRST_MESSAGE) {
        dialog.Raise(static_cast<int32_t>(message), wParam, static_cast<uint32_t>(lParam));
    }
}

INT_PTR Handle(DialogRecord& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case ZWL_MSG_AFTERINIT: return OnAfterInit(dialog, wParam);
    case ZWL_MSG_CARETMOVED: return OnCaretMoved(dialog, lParam);
    case WM_CLOSE: return OnClose(dialog);
    case WM_DESTROY: return OnDestroy(dialog);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return ZWLDragMessage(dialog.window, message, wParam, lParam);
    case WM_SIZE: OnSize(dialog, lParam); return TRUE;
    case WM_MEASUREITEM: return TRUE;
    case WM_DRAWITEM: OnDrawItem(dialog, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_NOTIFY: ZWLOnNotify(dialog.window, *reinterpret_cast<NMHDR*>(lParam)); return TRUE;
    case WM_COMMAND: ZWLOnCommand(dialog, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_TIMER: dialog.Raise(ZWL_EV_TIMER, wParam); return TRUE;
    default: Observe(dialog, message, wParam, lParam); return FALSE;
    }
}

INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return OnInitDialog(window, reinterpret_cast<const ZWLDlgRec*>(lParam));
    // Controls ask this while they are created, before the dialog has a record.
    if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); message == WM_MEASUREITEM && item) {
        item->itemWidth = 1;
        item->itemHeight = zwlSysInfo.charHeight;
    }
    const DialogPtr dialog = ZWLGetDialog(window);
    return dialog ? Handle(*dialog, message, wParam, lParam) : FALSE;
}

}  // namespace

INT_PTR ZWLDialog(HINSTANCE instance, int templateId, uint32_t helpId, HWND parent, ZWLEventProc proc, uint32_t flags,
                  void* userData) {
    ZWLDlgRec record{.magic = ZWL_DLG_MAGIC,
                     .proc = proc,
                     .parent = parent,
                     .userData = userData,
                     .helpId = helpId,
                     .flags = flags,
                     .templateId = static_cast<uint16_t>(templateId)};
    const HINSTANCE module = instance ? instance : ZWLInstance();
    const char* name = MAKEINTRESOURCEA(templateId);
    const auto parameter = reinterpret_cast<LPARAM>(&record);
    if (flags & ZWL_DLG_MODELESS)
        return reinterpret_cast<INT_PTR>(CreateDialogParamA(module, name, parent, DIALOGPROC, parameter));
    const INT_PTR code = DialogBoxParamA(module, name, parent, DIALOGPROC, parameter);
    return code == -1 ? 0 : code;
}

void EndDialogNow(const DialogRecord& dialog, int code) {
    if (dialog.flags & ZWL_DLG_MODELESS)
        DestroyWindow(dialog.window);
    else
        EndDialog(dialog.window, code);
}

void ZWLCloseDialog(HWND window, int endCode) {
    const DialogPtr dialog = ZWLGetDialog(window);
    if (!dialog) {
        DestroyWindow(window);
    } else if (HasChildren(*dialog)) {
        dialog->closing = true;
        for (const HWND child : dialog->children)
            ZWLPostItemMessage(child, kSelf, WM_CLOSE);
    } else {
        EndDialogNow(*dialog, endCode);
    }
}

bool ZWLAttachDialog(HWND window, HWND parent, uint32_t flags) {
    if (!IsWindow(window) || ZWLGetDialog(window))
        return false;
    const DialogPtr dialog = AddDialog(window);
    dialog->parent = parent;
    dialog->flags = flags;
    dialog->attached = true;
    JoinParent(*dialog);
    ZWLScanControls(*dialog);
    return true;
}

bool ZWLDetachDialog(HWND window) {
    const DialogPtr dialog = ZWLGetDialog(window);
    if (dialog)
        Release(*dialog);
    return dialog != nullptr;
}

void ZWLOnNotify(HWND window, NMHDR& header) {
    if (const DialogPtr dialog = ZWLGetDialog(window))
        SetWindowLongPtrA(window, DWLP_MSGRESULT, TranslateNotify(*dialog, header));
}

int ZWLSetUserData(HWND window, void* data) {
    const DialogPtr dialog = ZWLGetDialog(window);
    if (!dialog)
        return 1;
    dialog->userData = data;
    return 0;
}

void* ZWLGetUserData(HWND window) {
    const DialogPtr dialog = ZWLGetDialog(window);
    return dialog ? dialog->userData : nullptr;
}

void ZWLSetTabStops(HWND window, std::span<const int> ids) {
    const DialogPtr dialog = ZWLGetDialog(window);
    if (!dialog)
        return;
    for (const auto& control : dialog->controls) {
        const LONG style = GetWindowLongA(control->window, GWL_STYLE) & ~WS_TABSTOP;
        const bool isStop = std::ranges::find(ids, control->id) != ids.end();
        SetWindowLongA(control->window, GWL_STYLE, isStop ? style | WS_TABSTOP : style);
    }
}

}  // namespace qov

INT_PTR QOV_CALL DIALOGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return qov::Guarded(FALSE, [=] { return qov::Dispatch(window, message, wParam, lParam); });
}
