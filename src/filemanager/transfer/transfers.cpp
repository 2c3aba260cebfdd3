#include "filemanager/transfer/transfers.h"

#include <rurov.h>

#include <bit>
#include <utility>

#include "common/basics/fixed_text.h"
#include "common/basics/scope_exit.h"
#include "engine/app/options.h"
#include "filemanager/model/folder_path.h"
#include "filemanager/pane/follow_up.h"
#include "filemanager/transfer/danger.h"
#include "script/runtime/script_context.h"
#include "zwl/items.h"
#include "zwl/message_box.h"

namespace qov {
namespace {

std::string AddressText(const BrowsePane& pane) {
    const auto address = std::bit_cast<PxrAddress>(pane.Client().Peer());
    char text[PXR_ADDRESS_TEXT_SIZE];
    PxrAddressToText(&address, text);
    return text;
}

std::vector<QovListRow> ChosenRows(const PaneList& list, const std::optional<QovListRow>& dragged) {
    if (dragged)
        return {*dragged};
    std::vector<QovListRow> rows = list.Selected();
    if (const auto focused = list.Focused(); focused && rows.empty())
        rows.push_back(*focused);
    return rows;
}

// Before the user can type a target, in which a variable is meant as one.
bool NamesWhatThePanesShow(HWND owner, const TransferPlan& plan) {
    const auto path = FindPathWithVariable(plan);
    if (path)
        ShowErrorBox(owner,
                     *path + "\n\nA part of this name would be taken for an environment variable. Rename it first.");
    return !path;
}

bool IsPossible(HWND owner, const TransferPlan& plan, const BrowsePane& source, const BrowsePane& target) {
    if (source.Client().Peer().node == target.Client().Peer().node && TargetsItsSource(plan))
        ShowErrorBox(owner, "The target is the source itself, or one of them lies inside the other.");
    else if (const auto name = FindNameMovedOntoTwice(plan))
        ShowErrorBox(owner, "Two of the files would be moved to the same name : " + *name);
    else
        return true;
    return false;
}

bool AcceptsDanger(HWND owner, const TransferPlan& plan) {
    char windowsFolder[MAX_PATH] = "";
    GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    const auto danger = BrowseDangerText(plan, windowsFolder);
    return !danger || ZWLMessageBox(owner, danger->text, "File Manager", ZWL_MB_YESNO | danger->icon) == ZWL_IDYES;
}

}  // namespace

void Transfers::Start(TransferCommand command) {
    StartOnRows(command, Origin::Command, {panes_.Active().Id()});
}

void Transfers::StartDropped(TransferCommand command, const DroppedRows& drop) {
    StartOnRows(command, Origin::Drop, drop);
}

bool Transfers::CopyPrepared(PaneId from, std::string_view sourcePath, std::string_view targetPath) {
    copiedAny_ = false;
    const QovResult result = BrowseStartOperation(
        {Origin::Prepared,
         panes_[from],
         panes_[from == PaneId::Left ? PaneId::Remote : PaneId::Left],
         {.sourcePath = std::string(sourcePath), .targetPath = std::string(targetPath), .files = 1}});
    // A run in which the file was skipped ends well too.
    return result == QovResult::Ok && copiedAny_;
}

void Transfers::Shutdown() {
    closing_ = true;
    SessClose(remoteSession_);
    SessClose(localSession_);
}

bool Transfers::CloseAfterRun() {
    closeAfterRun_ = true;
    return remoteSession_.IsUnderWay() || localSession_.IsUnderWay();
}

std::optional<int32_t> Transfers::Stamp() const {
    if (!remoteSession_.IsUnderWay())
        return std::nullopt;
    if (!remoteSession_.script)
        return 0;
    return static_cast<int32_t>(ScriptMessageCount(*remoteSession_.script).value_or(kNoStamp));
}

void Transfers::StartOnRows(TransferCommand command, Origin origin, const DroppedRows& rows) {
    BrowsePane& source = panes_[rows.source];
    BrowsePane& target = panes_.OtherThan(source);
    // A pane without a folder has not heard from its machine yet.
    if (source.Folder().empty() || target.Folder().empty())
        return ZWLBeep();

    const bool ontoFolder = rows.onto && rows.onto->name.IsFolder();
    const auto folder = ontoFolder ? FolderOfRow(target.Folder(), rows.onto->name) : std::nullopt;
    auto plan = PlanTransfer(command, source.Folder(), folder.value_or(target.Folder()),
                             ChosenRows(source.List(), rows.dragged));
    if (!plan)
        return ShowErrorBox(panes_.Window(), "No valid files selected.");
    BrowseStartOperation({origin, source, target, std::move(*plan)});
}

QovResult Transfers::BrowseStartOperation(Operation operation) {
    if (busy_ || closing_) {
        ZWLBeep();
        return QovResult::ScriptBusy;
    }
    busy_ = true;
    const ScopeExit idle([this] { busy_ = false; });

    // The window may close under each of the dialogs.
    if (!NamesWhatThePanesShow(panes_.Window(), operation.plan) || !Confirm(operation) || closing_ ||
        !IsPossible(panes_.Window(), operation.plan, operation.source, operation.target) ||
        !AcceptsDanger(panes_.Window(), operation.plan) || closing_)
        return QovResult::Cancelled;
    const auto totals = CountTransfer(panes_.Window(), operation.plan, operation.source, operation.target);
    return totals && !closing_ ? BrowseRunSession(operation, *totals) : QovResult::Cancelled;
}

bool Transfers::Confirm(Operation& operation) const {
    TransferPlan& plan = operation.plan;
    if (operation.origin == Origin::Command || Options().confirmDragDrop) {
        const TransferMachines machines{operation.source.MachineName(), operation.target.MachineName()};
        if (!ConfirmTransfer(panes_.Window(), plan, machines, editOptions_))
            return false;
    } else if (operation.origin == Origin::Drop) {
        plan.includeSubfolders = plan.folders > 0 && Options().includeSubfolders;
        plan.endSession = Options().endSessionWhenFinished;
    } else {
        operation.closeOnFinish = true;
    }
    operation.closeOnFinish |= plan.endSession || Options().closeWhenFinished;
    return true;
}

TransferRequest Transfers::RequestFor(const Operation& operation) const {
    const TransferPlan& plan = operation.plan;
    const QovBrowseParams& params = panes_.Params();
    const bool fromHost = operation.source.Id() != PaneId::Left;
    const BrowsePane& host = fromHost ? operation.source : operation.target;

    TransferRequest request{.command = plan.command,
                            .fromHost = fromHost,
                            .localMode = host.Id() == PaneId::Second,
                            .includeSubfolders = plan.includeSubfolders,
                            .sourcePath = plan.sourcePath,
                            .targetPath = plan.targetPath,
                            .isFolder = plan.folders > 0,
                            .localPeer = AddressText(panes_.Left()),
                            .remotePeer = AddressText(host),
                            .remoteName = std::string(FieldText(params.remoteName)),
                            .compression = static_cast<uint8_t>(QovTransferModeMap(params.remoteCompression)),
                            .encryption1 = params.encryption1,
                            .encryption2 = params.encryption2};
    if (plan.entries.size() > 1) {
        for (const QovListRow& row : plan.entries)
            request.entries.push_back({row.name.Full(), row.name.IsFolder()});
    }
    return request;
}

QovResult Transfers::BrowseRunSession(const Operation& operation, const TransferTotals& totals) {
    TransferRequest request = RequestFor(operation);
    QvSession& session = request.localMode ? localSession_ : remoteSession_;
    session.request = std::move(request);
    session.owner = panes_.Window();
    session.panes = this;
    session.source = {totals.source.files, totals.source.bytes};
    session.target = {totals.target.files, totals.target.bytes};
    session.closeOnFinish = operation.closeOnFinish;
    session.endSession = operation.plan.endSession;

    sheetIsOpen_ = true;
    const ScopeExit closed([this] { sheetIsOpen_ = false; });
    TransferStatusSheet(session);

    if (closing_ || closeAfterRun_ || session.endSession || session.result == QovResult::CommError)
        PostMessageA(panes_.Window(), WM_CLOSE, 0, 0);
    else
        TidyPanes(operation);
    return session.result;
}

void Transfers::TidyPanes(const Operation& operation) {
    for (BrowsePane* pane : std::exchange(stalePanes_, {}))
        pane->ListAgain();

    const PaneId activeSide = panes_.Active().Id() == PaneId::Remote ? PaneId::Remote : PaneId::Left;
    if (panes_[activeSide].List().Sort().autoArrange) {
        operation.source.List().ResortIfAutoArrange();
        operation.target.List().ResortIfAutoArrange();
    }
}

void Transfers::PaneAddCopiedItem(std::string_view sourcePath, std::string_view targetPath, std::string& lastFolder,
                                  uint8_t targetPane, uint8_t sourcePane) {
    copiedAny_ |= !targetPath.ends_with('\\');
    if (targetPane < kAllPanes.size() && sourcePane < kAllPanes.size()) {
        qov::PaneAddCopiedItem(panes_[kAllPanes[sourcePane]], sourcePath, panes_[kAllPanes[targetPane]], targetPath,
                               lastFolder);
    }
}

void Transfers::PaneRemovePath(std::string_view path, uint8_t pane) {
    if (pane < kAllPanes.size())
        qov::PaneRemovePath(panes_[kAllPanes[pane]], path);
}

void Transfers::PaneWriteFailed(std::string_view path, uint8_t pane) {
    if (pane < kAllPanes.size() && FindRowOnPath(panes_[kAllPanes[pane]].Folder(), path))
        stalePanes_.insert(&panes_[kAllPanes[pane]]);
}

}  // namespace qov
