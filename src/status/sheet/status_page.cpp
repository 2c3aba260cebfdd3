#include "status/sheet/status_page.h"

#include "dialogs/step_icons.h"
#include "zwl/help.h"

namespace qov {
namespace {

constexpr int kHelpTransferStatus = 1044;

}  // namespace

bool TransferStatusPageProc::OnQueryCancel() {
    if (listener_.MayClose())
        return true;
    listener_.OnCancelRequest();
    return false;
}

void TransferStatusPageProc::OnHelp() {
    ZWLHelp(kHelpTransferStatus);
}

void HistoryPage::OnInit() {
    tree_ = Item(treeId_);
    SessLoadStepIcons(Window(), treeId_);
}

void HistoryPage::Add(const LogRecord& record, std::string_view line) {
    if (Window())
        HistAddEvent(tree_, record, line, state_);
}

}  // namespace qov
