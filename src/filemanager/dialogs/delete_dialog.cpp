#include "filemanager/dialogs/delete_dialog.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/app/window_messages.h"
#include "filemanager/dialogs/delete_question.h"
#include "filemanager/dialogs/item_text.h"
#include "filemanager/dialogs/resource_ids.h"
#include "filemanager/model/folder_path.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

class DeleteDlgProc final : public Dialog {
public:
    DeleteDlgProc(BrowsePane& pane, std::vector<QovListRow> rows)
        : Dialog(IDD_DELETE, 0), pane_(pane), rows_(std::move(rows)) {}

    // Why the rest was not deleted, if the user does not know yet.
    std::optional<QovResult> Refusal() const { return refusal_; }

private:
    void OnAfterInit() override {
        listener_.emplace(pane_.Client(), [this](const CommMsg& reply) { OnReply(reply); });
        DeleteNextItem();
    }

    void OnOk() override { OnCancel(); }

    // The dialog stays until the service has stopped, as the current item may be gone by then.
    void OnCancel() override {
        if (!std::exchange(cancelled_, true))
            Answer(DeleteFlag::Cancel);
    }

    // This cannot wait: the window may be closing because the link has failed.
    void OnClose() override {
        OnCancel();
        Close();
    }

    void OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message != KJ_COMM_EVENT || !question_ || cancelled_)
            return;
        const DeleteFlags answer = AskDeleteQuestion(Window(), *question_, rules_);
        question_.reset();
        if (answer.has(DeleteFlag::Cancel))
            OnCancel();
        else
            Answer(answer);
    }

    void OnReply(const CommMsg& message) {
        if (message.code == FTMSG_DELETE) {
            const auto reply = message.As<DeleteReply>();
            OnStep(reply.kind, {reply.result, reply.path});
        } else if (message.code == FTMSG_DELETE_ITEM) {
            const auto reply = message.As<DeleteItemReply>();
            OnStep(reply.kind, {reply.result, reply.path, reply.file});
        }
    }

    void OnStep(DeleteReplyKind kind, DeleteQuestion subject) {
        switch (kind) {
        case DeleteReplyKind::Working: SetText(IDC_DELETE_ITEM, subject.path); break;
        case DeleteReplyKind::Question:
            if (!question_) {
                question_ = std::move(subject);
                Post(KJ_COMM_EVENT);
            }
            break;
        case DeleteReplyKind::Finished:
            pane_.ChangeWithMirror([&](BrowsePane& pane) { pane.List().PaneRemoveItem(rows_[next_ - 1].name); });
            [[fallthrough]];
        case DeleteReplyKind::FinishedWithSkips: DeleteNextItem(); break;
        case DeleteReplyKind::NotAllowed: refusal_ = subject.reason; [[fallthrough]];
        case DeleteReplyKind::Cancelled: Finish(); break;
        }
    }

    void DeleteNextItem() {
        if (cancelled_ || next_ == rows_.size())
            return Finish();
        const RowName& name = rows_[next_++].name;
        DeleteRequest request{rules_ | DeleteFlag::Start, DottedName(name)};
        if (name.IsFolder()) {
            request.flags.set(DeleteFlag::Folder);
            request.path = WithBackslash(request.path).append(kAllFiles);
        }
        SetText(IDC_DELETE_ITEM, pane_.Folder() + request.path);
        if (!pane_.Client().BrowseReqDelete(request)) {
            refusal_ = QovResult::PathNotFound;
            Finish();
        }
    }

    // Only a path can be too long, and an answer has none.
    void Answer(DeleteFlags answer) { std::ignore = pane_.Client().BrowseReqDelete({answer}); }

    void Finish() {
        listener_.reset();
        Close();
    }

    BrowsePane& pane_;
    const std::vector<QovListRow> rows_;
    size_t next_ = 0;
    DeleteFlags rules_ = DeleteRulesOfOptions();
    std::optional<DeleteQuestion> question_;  // until it is answered
    std::optional<QovResult> refusal_;
    bool cancelled_ = false;
    std::optional<ReplyListener> listener_;
};

}  // namespace

void DeleteSelectedRows(HWND owner, BrowsePane& pane) {
    std::vector<QovListRow> rows = pane.List().Selected();
    if (rows.empty())
        return;
    DeleteDlgProc dialog(pane, std::move(rows));
    dialog.RunModal(owner);
    if (const auto refusal = dialog.Refusal())
        ShowErrorBox(owner, QovErrorFind(*refusal).text);
}

}  // namespace qov
