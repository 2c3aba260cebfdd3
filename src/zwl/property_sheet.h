// Property sheets: pages that are dialogs, under a frame with OK, Cancel and Help.
#pragma once

#include <string>
#include <vector>

#include "zwl/dialog.h"

namespace qov {

// A page has every handler of a dialog. Each of its buttons reaches OnCommand, whatever its id; OK and Cancel belong
// to the sheet. The tab's text is the template's caption.
class SheetPage : public Dialog {
public:
    // The frame, or null while the page has no window.
    HWND Sheet() const;

protected:
    using Dialog::Dialog;

    // OK was pressed; for each page that exists, in order. False keeps the sheet open.
    virtual bool OnApply() { return true; }
    // Cancel was pressed. False keeps the sheet open; otherwise OnReset follows.
    virtual bool OnQueryCancel() { return true; }
    virtual void OnReset() {}
    virtual void OnSetActive() {}
    // The Help button and F1. Shows the page's help context.
    virtual void OnHelp();

private:
    friend class SheetBuilder;

    void OnOk() final {}
    void OnCancel() final {}
    void OnClose() final {}

    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);
    bool OnSheetNotify(UINT code);

    bool createsOtherPages_ = false;
    // While a modal sheet runs: whether its pages' last answer was to accept OK.
    bool* accepted_ = nullptr;
};

struct SheetLayout {
    std::string caption;
    HWND owner = nullptr;
    std::vector<SheetPage*> pages;  // They outlive the sheet.
    // A page is normally created when it is first shown. With this, all exist before the first OnAfterInit.
    bool createAllPages = false;
    int icon = 0;  // a resource of the module's; without one, the sheet shows its owner's
};

// Positive when the sheet ended with OK, 0 with Cancel, negative when it could not be shown. OK is what the pages
// accepted, whatever PropertySheet answers: that counts only the pages that have reported a change.
int RunPropertySheet(const SheetLayout& layout);

// The process has one modeless sheet at a time. ZWLIsDialogMessage serves its keys, and destroys it once it has been
// closed. Null when one is open already, or it could not be created.
HWND OpenModelessSheet(const SheetLayout& layout);
HWND ModelessSheet();

}  // namespace qov
