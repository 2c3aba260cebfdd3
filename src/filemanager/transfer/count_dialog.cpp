#include "filemanager/transfer/count_dialog.h"

#include "dialogs/item_helpers.h"
#include "engine/app/options.h"
#include "filemanager/transfer/folder_count.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

class BrowseCountDlgProc final : public Dialog {
public:
    BrowseCountDlgProc(const TransferPlan& plan, BrowsePane& source, BrowsePane& target)
        : Dialog(IDD_COUNTING, 0), plan_(plan), source_(source), target_(target) {}

    TransferTotals Result() const { return {sourceCount_->Sum(), targetCount_ ? targetCount_->Sum() : Totals{}}; }

private:
    void OnInit() override { BrowseCountShow({}); }

    void OnAfterInit() override {
        Start(sourceCount_, source_);
        if (plan_.command == TransferCommand::Sync && !Options().transferOneWay)
            Start(targetCount_, target_);
        OnProgress();
    }

    void OnOk() override {}

    void Start(std::optional<FolderCount>& count, BrowsePane& pane) {
        count.emplace(
            pane.Client(),
            BrowseCountPrepare(plan_, pane.Folder(), plan_.IsWholeFolder() ? pane.List().Items() : plan_.entries),
            plan_.includeSubfolders ? CountMode::Tree : CountMode::Folder, [this] { OnProgress(); });
    }

    void OnProgress() {
        const auto eitherIs = [&](FolderCount::State state) {
            return sourceCount_->Progress() == state || (targetCount_ && targetCount_->Progress() == state);
        };
        BrowseCountShow(Result().source + Result().target);
        if (eitherIs(FolderCount::State::Stopped))
            End(ZWL_IDCANCEL);
        else if (!eitherIs(FolderCount::State::Counting))
            End(ZWL_IDOK);
    }

    void BrowseCountShow(const Totals& totals) const {
        SetItemNumber(Window(), IDC_COUNTING_FILES, totals.files);
        SetItemNumber64(Window(), IDC_COUNTING_BYTES, totals.bytes);
    }

    const TransferPlan& plan_;
    BrowsePane& source_;
    BrowsePane& target_;
    std::optional<FolderCount> sourceCount_;
    std::optional<FolderCount> targetCount_;
};

}  // namespace

std::optional<TransferTotals> CountTransfer(HWND owner, const TransferPlan& plan, BrowsePane& source,
                                            BrowsePane& target) {
    if (plan.folders == 0)
        return TransferTotals{BrowseCountPrepare(plan, source.Folder(), plan.entries).known};
    BrowseCountDlgProc dialog(plan, source, target);
    return dialog.RunModal(owner) == ZWL_IDOK ? std::optional(dialog.Result()) : std::nullopt;
}

}  // namespace qov
