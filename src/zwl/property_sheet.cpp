#include "zwl/property_sheet.h"

#include <prsht.h>

#include <algorithm>

#include "common/basics/guarded.h"
#include "zwl/help.h"
#include "zwl/internal/records.h"
#include "zwl/internal/window_array.h"
#include "zwl/items.h"
#include "zwl/system.h"

namespace qov {
namespace {

HWND modelessSheet;

// A page is created when it is first selected.
void CreateEveryPage(HWND sheet) {
    const int count = TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet));
    for (int page = 1; page <= count; ++page)
        PropSheet_SetCurSel(sheet, nullptr, page % count);
}

}  // namespace

// The only one outside a page that knows its procedure.
class SheetBuilder {
public:
    static INT_PTR Show(const SheetLayout& layout, DWORD flags, bool* accepted = nullptr) {
        std::vector<PROPSHEETPAGEA> pages;
        for (SheetPage* page : layout.pages) {
            page->createsOtherPages_ = layout.createAllPages && pages.empty();
            page->accepted_ = accepted;
            PROPSHEETPAGEA& described = pages.emplace_back();
            described.dwSize = sizeof described;
            described.dwFlags = ZWLHasHelpFile() ? PSP_HASHELP : PSP_DEFAULT;
            described.hInstance = ZWLInstance();
            described.pszTemplate = MAKEINTRESOURCEA(page->TemplateId());
            described.pfnDlgProc = SheetPage::PageProc;
            described.lParam = reinterpret_cast<LPARAM>(page);
        }

        PROPSHEETHEADERA header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP | PSH_NOCONTEXTHELP | flags;
        header.hwndParent = layout.owner;
        header.hInstance = ZWLInstance();
        header.pszCaption = layout.caption.c_str();
        if (layout.icon) {
            header.dwFlags |= PSH_USEICONID;
            header.pszIcon = MAKEINTRESOURCEA(layout.icon);
        }
        header.nPages = pages.size();
        header.ppsp = pages.data();
        const INT_PTR result = PropertySheetA(&header);
        if (accepted) {
            for (SheetPage* page : layout.pages)
                page->accepted_ = nullptr;
        }
        return result;
    }
};

HWND SheetPage::Sheet() const {
    return Window() ? GetParent(Window()) : nullptr;
}

void SheetPage::OnHelp() {
    ZWLHelp(static_cast<int>(helpId_));
}

void SheetPage::Attach(HWND window) {
    if (!IsWindowVisible(GetParent(window)))
        ZWLCenterWindow(GetParent(window));
    ZWLAttachDialog(window, GetParent(window));
    const DialogPtr record = ZWLGetDialog(window);
    record->isPage = true;
    record->userData = static_cast<Dialog*>(this);
    record->proc = EventProc;
    record->afterInitPending = true;
    record->Raise(ZWL_EV_INIT);
    PostMessageA(window, ZWL_MSG_AFTERINIT, 0, 0);
    ZWLTakeOwnersIcon(GetParent(window));
}

bool SheetPage::OnSheetNotify(UINT code) {
    LONG_PTR result = 0;
    switch (code) {
    case PSN_APPLY: {
        // The pages are asked in order until one refuses, so the last answer is the sheet's.
        const bool accepted = OnApply();
        if (accepted_)
            *accepted_ = accepted;
        result = accepted ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    }
    case PSN_QUERYCANCEL: result = !OnQueryCancel(); break;
    case PSN_RESET:
        if (accepted_)
            *accepted_ = false;
        OnReset();
        break;
    case PSN_SETACTIVE:
        ZWLHelpHookOn(Window(), helpId_);
        OnSetActive();
        break;
    case PSN_KILLACTIVE: ZWLHelpHookOff(Window()); return false;
    case PSN_HELP: OnHelp(); break;
    default: return false;
    }
    SetWindowLongPtrA(Window(), DWLP_MSGRESULT, result);
    return true;
}

INT_PTR SheetPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(FALSE, [=]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            reinterpret_cast<SheetPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam)->Attach(window);
            return TRUE;
        }
        // Cancel ends the sheet without a PSN_KILLACTIVE.
        if (message == WM_DESTROY)
            ZWLHelpHookOff(window);
        auto* page = static_cast<SheetPage*>(static_cast<Dialog*>(ZWLGetUserData(window)));
        if (page && message == WM_NOTIFY && page->OnSheetNotify(reinterpret_cast<const NMHDR*>(lParam)->code))
            return TRUE;
        if (page && message == WM_HELP) {
            page->OnHelp();
            return TRUE;
        }
        if (page && message == ZWL_MSG_AFTERINIT && wParam == 0 && std::exchange(page->createsOtherPages_, false))
            CreateEveryPage(page->Sheet());
        return DIALOGPROC(window, message, wParam, lParam);
    });
}

int RunPropertySheet(const SheetLayout& layout) {
    bool accepted = false;
    const INT_PTR result = SheetBuilder::Show(layout, 0, &accepted);
    if (result < 0)
        return -1;
    return accepted ? static_cast<int>(std::max<INT_PTR>(result, IDOK)) : 0;
}

HWND OpenModelessSheet(const SheetLayout& layout) {
    if (ModelessSheet())
        return nullptr;
    const INT_PTR sheet = SheetBuilder::Show(layout, PSH_MODELESS);
    modelessSheet = sheet == -1 ? nullptr : reinterpret_cast<HWND>(sheet);
    return modelessSheet;
}

HWND ModelessSheet() {
    if (modelessSheet && !IsWindow(modelessSheet))
        modelessSheet = nullptr;
    return modelessSheet;
}

bool RouteToModelessSheet(MSG& message) {
    const HWND sheet = ModelessSheet();
    if (!sheet)
        return false;
    const auto isClosed = [=] { return !PropSheet_GetCurrentPageHwnd(sheet); };
    const bool handled = !isClosed() && PropSheet_IsDialogMessage(sheet, &message);
    // Asked again, for this very message may have closed it, and the next can be long in coming.
    if (isClosed()) {
        modelessSheet = nullptr;
        DestroyWindow(sheet);
    }
    return handled;
}

}  // namespace qov
