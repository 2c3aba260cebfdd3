#include "filemanager/transfer/count_dialog.h"

#include <functional>
#include <utility>

#include "dialogs/item_helpers.h"
#include "engine/app/options.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

// One pane's count, a folder at a time. It stops the service's count when it goes.
class FolderCount {
public:
    enum class State { Counting, Done, Stopped };

    FolderCount(PaneClient& client, CountPlan plan, CountMode mode, std::function<void()> onProgress)
        : client_(client),
          plan_(std::move(plan)),
          mode_(mode),
          onProgress_(std::move(onProgress)),
          listener_(client, [this](const CommMsg& reply) { OnReply(reply); }) {
        RequestNext();
    }

    ~FolderCount() {
        if (state_ == State::Counting)
            client_.StopCount();
    }

    State Progress() const { return state_; }
    Totals Sum() const { return plan_.known + running_; }

private:
    void RequestNext() {
        // A path too long to ask for is left to the transfer, which reports it.
        while (next_ < plan_.paths.size()) {
            if (client_.ReqCount({mode_, plan_.paths[next_++]}))
                return;
        }
        state_ = State::Done;
    }

    void OnReply(const CommMsg& message) {
        if (message.code != FTMSG_COUNT || state_ != State::Counting)
            return;
        const auto reply = message.As<CountReply>();
        running_ = {reply.files, reply.bytes};
        if (reply.status == CountStatus::Stopped) {
            state_ = State::Stopped;
        } else if (reply.status != CountStatus::Counting) {
            plan_.known = plan_.known + std::exchange(running_, {});
            RequestNext();
        }
        onProgress_();
    }

    PaneClient& client_;
    CountPlan plan_;
    CountMode mode_;
    std::function<void()> onProgress_;
    ReplyListener listener_;
    size_t next_ = 0;
    Totals running_;
    State state_ = State::Counting;
};

class CountDialog final : public Dialog {
public:
    CountDialog(const TransferPlan& plan, BrowsePane& source, BrowsePane& target)
        : Dialog(IDD_COUNTING, 0), plan_(plan), source_(source), target_(target) {}

    TransferTotals Result() const { return {sourceCount_->Sum(), targetCount_ ? targetCount_->Sum() : Totals{}}; }

private:
    void OnInit() override { ShowTotals({}); }

    void OnAfterInit() override {
        Start(sourceCount_, source_);
        if (plan_.command == TransferCommand::Sync && !Options().transferOneWay)
            Start(targetCount_, target_);
        OnProgress();
    }

    void OnOk() override {}

    void Start(std::optional<FolderCount>& count, BrowsePane& pane) {
        count.emplace(pane.Client(),
                      PlanCount(plan_, pane.Folder(), plan_.IsWholeFolder() ? pane.List().Items() : plan_.entries),
                      plan_.includeSubfolders ? CountMode::Tree : CountMode::Folder, [this] { OnProgress(); });
    }

    void OnProgress() {
        const auto eitherIs = [&](FolderCount::State state) {
            return sourceCount_->Progress() == state || (targetCount_ && targetCount_->Progress() == state);
        };
        ShowTotals(Result().source + Result().target);
        if (eitherIs(FolderCount::State::Stopped))
            End(ZWL_IDCANCEL);
        else if (!eitherIs(FolderCount::State::Counting))
            End(ZWL_IDOK);
    }

    void ShowTotals(const Totals& totals) const {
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
        return TransferTotals{PlanCount(plan, source.Folder(), plan.entries).known};
    CountDialog dialog(plan, source, target);
    return dialog.RunModal(owner) == ZWL_IDOK ? std::optional(dialog.Result()) : std::nullopt;
}

}  // namespace qov
