#include "zwl/dialog.h"

#include "zwl/internal/controls.h"

namespace qov {
namespace {

int High(uint32_t pair) {
    return static_cast<int16_t>(HIWORD(pair));
}

int Low(uint32_t pair) {
    return static_cast<int16_t>(LOWORD(pair));
}

template <class Data>
const Data& Pointee(uint32_t parameter) {
    return *reinterpret_cast<const Data*>(parameter);
}

}  // namespace

Dialog::~Dialog() {
    const DialogPtr record = ZWLGetDialog(window_);
    if (!record)
        return;
    record->proc = nullptr;
    record->userData = nullptr;
    if (!record->isPage)
        EndDialogNow(*record, 0);
}

int Dialog::RunModal(HWND parent) {
    return ZWLDialog(nullptr, templateId_, helpId_, parent, EventProc, 0, this);
}

HWND Dialog::OpenModeless(HWND parent, uint32_t flags) {
    ZWLDialog(nullptr, templateId_, helpId_, parent, EventProc, flags | ZWL_DLG_MODELESS, this);
    return window_;
}

HWND Dialog::OpenModeless(std::unique_ptr<Dialog> dialog, HWND parent, uint32_t flags) {
    const HWND window = dialog->OpenModeless(parent, flags);
    if (const DialogPtr record = ZWLGetDialog(window))
        record->owned = std::move(dialog);
    return window;
}

void Dialog::End(int code) {
    if (const DialogPtr record = ZWLGetDialog(window_))
        EndDialogNow(*record, code);
}

void Dialog::Close(int code) {
    if (window_)
        ZWLCloseDialog(window_, code);
}

int32_t Dialog::EventProc(HWND window, int32_t event, uint32_t p1, uint32_t p2, void* self) {
    Dialog& dialog = *static_cast<Dialog*>(self);
    if (event == ZWL_EV_INIT)
        dialog.window_ = window;
    dialog.OnEvent(event, p1, p2);
    return event == ZWL_EV_CLOSE ? kCloseHandled : 0;
}

void Dialog::OnEvent(int32_t event, uint32_t p1, uint32_t p2) {
    switch (event) {
    case ZWL_EV_INIT: return OnInit();
    case ZWL_EV_AFTERINIT: return OnAfterInit();
    case ZWL_EV_CLOSE: return OnClose();
    case ZWL_EV_DESTROY:
        OnDestroy();
        window_ = nullptr;
        return;
    case ZWL_EV_SIZE: return OnSize(High(p1), Low(p1));
    case ZWL_EV_MOVE: return OnMove({High(p1), Low(p1), High(p2), Low(p2)});
    case ZWL_EV_FOCUS: return OnFocus(HIWORD(p2), Low(p2) != 0);
    case ZWL_EV_TIMER: return OnTimer(static_cast<int>(p1));
    case ZWL_EV_SYSCOMMAND: return OnSysCommand(static_cast<ZWLSysCommand>(p1));
    case ZWL_EV_COMMAND:
        return p1 == ZWL_IDOK ? OnOk() : p1 == ZWL_IDCANCEL ? OnCancel() : OnCommand(static_cast<int>(p1));
    case ZWL_EV_NOTIFY: return OnNotify(Pointee<ZWLNotify>(p1), p2);
    case ZWL_EV_OWNERDRAW: return OnOwnerDraw(static_cast<int>(Pointee<ZWLNotify>(p1).id), Pointee<DRAWITEMSTRUCT>(p2));
    default: return OnMessage(event, p1, static_cast<LPARAM>(p2));
    }
}

void Dialog::OnNotify(const ZWLNotify& notify, uint32_t p2) {
    const int id = static_cast<int>(notify.id), index = static_cast<int>(p2);
    const auto item = reinterpret_cast<HTREEITEM>(p2);
    switch (notify.code) {
    case ZWL_NT_TREESELECT: return OnTreeSelect(id, item);
    case ZWL_NT_TREEEXPAND:
    case ZWL_NT_TREECOLLAPSE: return OnTreeExpand(id, item, notify.code == ZWL_NT_TREEEXPAND);
    case ZWL_NT_TREEACTIVATE: return OnTreeActivate(id, item);
    case ZWL_NT_LISTACTIVATE: return OnListActivate(id, index);
    case ZWL_NT_DROP: return OnDrop(id, Pointee<ZWLDrop>(p2));
    case ZWL_NT_ITEMSTATE: return OnItemState(id, Pointee<ZWLItemState>(p2));
    case ZWL_NT_COLUMNCLICK: return OnColumnClick(id, High(p2), Low(p2) != 0);
    case ZWL_NT_CONTEXTMENU: return OnContextMenu(id, Pointee<POINT>(p2));
    case ZWL_NT_PANELCLICK: return OnPanelClick(id);
    case ZWL_NT_SELCHANGE: return OnSelChange(id, index);
    case ZWL_NT_COMBOENTER: return OnComboEnter(id);
    case ZWL_NT_CLOSEUP: return OnCloseUp(id, index);
    case ZWL_NT_DBLCLK: return OnDoubleClick(id, index);
    case ZWL_NT_EDITCHANGE: return OnEditChange(id);
    }
}

}  // namespace qov
