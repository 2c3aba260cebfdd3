// A dialog as a class with a handler for each event:
//
//     struct RenameDlgProc : Dialog {
//         std::string name;
//         RenameDlgProc() : Dialog(IDD_RENAME) {}
//         void OnInit() override { SetText(IDC_NAME, name); }
//         void OnOk() override { name = Text(IDC_NAME); End(ZWL_IDOK); }
//     };
//
//     if (RenameDlgProc dialog; dialog.RunModal(owner) == ZWL_IDOK) ...
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <string_view>

#include "qov/window.h"
#include "zwl/dialog_proc.h"
#include "zwl/items.h"
#include "zwl/message_box.h"

namespace qov {

class Dialog {
public:
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // Destroys a window that is still open, without calling a handler.
    virtual ~Dialog();

    // The code given to End or Close; 0 when the dialog could not be created.
    int RunModal(HWND parent);

    // The window, or null. The caller keeps the object; `flags` may be ZWL_DLG_NOESC.
    HWND OpenModeless(HWND parent, uint32_t flags = 0);

    // The same for an object that belongs to its window. It is deleted once the window is gone and the last of its
    // handlers has returned, so a handler may close the window, or run a modal loop in which that happens.
    static HWND OpenModeless(std::unique_ptr<Dialog> dialog, HWND parent, uint32_t flags = 0);

    // From OnInit to OnDestroy; otherwise null.
    HWND Window() const { return window_; }
    int TemplateId() const { return templateId_; }

    // Ends the dialog at once.
    void End(int code);
    // Ends it too, but when it has child dialogs they are closed first, and OnClose follows: see ZWLCloseDialog.
    void Close(int code = 0);

    HWND Item(int id) const { return ZWLItem(window_, id); }
    std::string Text(int id) const { return ZWLGetText(window_, id); }
    void SetText(int id, std::string_view text) const { ZWLSetText(window_, id, text); }
    void SetCaption(std::string_view text) const { ZWLSetText(window_, kSelf, text); }
    void LimitText(int id, size_t characters) const { ZWLLimitText(window_, id, characters); }
    bool IsChecked(int id) const { return ZWLGetCheck(window_, id); }
    void SetChecked(int id, bool checked = true) const { ZWLSetCheck(window_, id, checked); }
    bool IsEnabled(int id) const { return ZWLIsItemEnabled(window_, id); }
    void Enable(int id, bool enable = true) const { ZWLEnableItem(window_, id, enable); }
    void Show(int id, bool show = true) const { ZWLShowItem(window_, id, show); }
    void Focus(int id) const { ZWLSetFocus(window_, id); }
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        ZWLPostItemMessage(window_, kSelf, message, wParam, lParam);
    }

protected:
    // The help context is the template's id unless another is given.
    explicit Dialog(int templateId) : Dialog(templateId, static_cast<uint32_t>(templateId)) {}
    Dialog(int templateId, uint32_t helpId) : templateId_(templateId), helpId_(helpId) {}

    // The first tab stop gets the focus after OnInit, unless OnInit gave it to a control.
    virtual void OnInit() {}
    virtual void OnAfterInit() {}
    virtual void OnDestroy() {}

    // ZWL_IDOK; ZWL_IDCANCEL or Esc; the caption's close button, Alt+F4 or a closing parent.
    virtual void OnOk() { End(ZWL_IDOK); }
    virtual void OnCancel() { End(ZWL_IDCANCEL); }
    virtual void OnClose() { Close(); }

    // Any other button, menu item or accelerator with an id from ZWL_CMD_FIRST to ZWL_CMD_LAST. An edit control, list
    // box or combo box with such an id comes here too, on each of its notifications.
    virtual void OnCommand(int /*id*/) {}

    // The messages from 4800 up.
    virtual void OnMessage(UINT /*message*/, WPARAM, LPARAM) {}
    virtual void OnTimer(int /*timer*/) {}

    virtual void OnSize(int /*clientWidth*/, int /*clientHeight*/) {}
    virtual void OnMove(const ZWLRect& /*frame*/) {}
    virtual void OnSysCommand(ZWLSysCommand) {}
    virtual void OnFocus(int /*id*/, bool /*gained*/) {}

    virtual void OnEditChange(int /*id*/) {}
    virtual void OnPanelClick(int /*id*/) {}
    virtual void OnOwnerDraw(int /*id*/, const DRAWITEMSTRUCT&) {}

    // List boxes and combo boxes; an index of -1 is no selection. A choice in a dropped-down list is an OnCloseUp.
    virtual void OnSelChange(int /*id*/, int /*index*/) {}
    virtual void OnCloseUp(int /*id*/, int /*index*/) {}
    virtual void OnDoubleClick(int /*id*/, int /*index*/) {}
    virtual void OnComboEnter(int /*id*/) {}

    // List views. The rows are sorted after OnColumnClick returns.
    virtual void OnListActivate(int /*id*/, int /*row*/) {}
    virtual void OnItemState(int /*id*/, const ZWLItemState&) {}
    virtual void OnColumnClick(int /*id*/, int /*column*/, bool /*directionBefore*/) {}
    virtual void OnContextMenu(int /*id*/, POINT /*onScreen*/) {}
    virtual void OnDrop(int /*sourceId*/, const ZWLDrop&) {}

    // Trees.
    virtual void OnTreeSelect(int /*id*/, HTREEITEM) {}
    virtual void OnTreeExpand(int /*id*/, HTREEITEM, bool /*expanded*/) {}
    virtual void OnTreeActivate(int /*id*/, HTREEITEM) {}

private:
    friend class SheetPage;

    static int32_t QOV_CALL EventProc(HWND window, int32_t event, uint32_t p1, uint32_t p2, void* self);
    void OnEvent(int32_t event, uint32_t p1, uint32_t p2);
    void OnNotify(const ZWLNotify& notify, uint32_t p2);

    int templateId_;
    uint32_t helpId_;
    HWND window_ = nullptr;
};

}  // namespace qov
