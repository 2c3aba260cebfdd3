// What the pages of the transfer status sheet have in common, and the two that show a history.
#pragma once

#include "status/history.h"
#include "zwl/property_sheet.h"

namespace qov {

// The run behind the pages.
class SheetListener {
public:
    // Every page exists.
    virtual void OnSheetReady() = 0;
    virtual void OnSheetMessage(UINT message) = 0;
    virtual void OnSheetTimer(int timer) = 0;
    virtual void OnSheetDestroyed() = 0;

    virtual bool MayClose() const = 0;
    virtual void OnCancelRequest() = 0;

protected:
    ~SheetListener() = default;
};

class TransferStatusPageProc : public SheetPage {
protected:
    TransferStatusPageProc(int templateId, SheetListener& listener) : SheetPage(templateId), listener_(listener) {}

    SheetListener& listener_;

private:
    bool OnApply() override { return listener_.MayClose(); }
    bool OnQueryCancel() override;
    void OnHelp() override;
};

class HistoryPage final : public TransferStatusPageProc {
public:
    HistoryPage(int templateId, int treeId, bool full, SheetListener& listener)
        : TransferStatusPageProc(templateId, listener), treeId_(treeId), state_{.full = full} {}

    // Nothing happens on a page that the sheet does not have.
    void Add(const LogRecord& record, std::string_view line);

private:
    void OnInit() override;

    int treeId_;
    HistState state_;
    HWND tree_ = nullptr;
};

}  // namespace qov
