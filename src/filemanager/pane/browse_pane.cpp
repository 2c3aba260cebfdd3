#include "filemanager/pane/browse_pane.h"

#include <algorithm>
#include <cinttypes>
#include <utility>

#include "common/basics/strings.h"
#include "engine/files/name_rules.h"
#include "engine/util/path.h"
#include "filemanager/model/folder_path.h"
#include "zwl/items.h"
#include "zwl/message_box.h"

namespace qov {
namespace {

constexpr int kHistoryLength = 30;
constexpr size_t kRowsPerSlice = 500;

uint32_t ErrorNumber(const ResultBlock& result) {
    return result.systemError != 0 ? result.systemError : ToCode(result.status);
}

// The name of an item that lies directly in the folder, without the final dots and blanks that Windows drops.
std::optional<std::string> NameInFolder(std::string_view folder, std::string_view path) {
    const PathParts parts = QovPathSplitFile(path);
    const std::string_view name = parts.file.substr(0, parts.file.find_last_not_of(". ") + 1);
    if (!SameFolder(parts.folder, folder) || !IsRowName(name))
        return std::nullopt;
    return std::string(name);
}

void ShowRename(BrowsePane& pane, const std::string& oldName, const std::optional<std::string>& newName) {
    auto row = pane.List().Find(RowName::OfFolder(oldName));
    if (!row)
        row = pane.List().Find(RowName::OfFile(oldName));
    if (!row)
        return;

    const RowName before = row->name;
    if (!newName)
        return pane.List().PaneRemoveItem(before);
    row->name = before.IsFolder() ? RowName::OfFolder(*newName) : RowName::OfFile(*newName);
    if (row->name.extension != before.extension)
        row->image = pane.Icons().ImageFor(row->name);
    pane.List().Replace(before, *row);
    pane.List().ResortIfAutoArrange();
}

}  // namespace

BrowsePane::BrowsePane(HWND window, PaneOwner& owner, IconCache& icons, Setup setup)
    : window_(window),
      owner_(owner),
      id_(setup.id),
      machineName_(std::move(setup.machineName)),
      list_(window, Controls().list, setup.sort, [this] { OnListChanged(); }),
      icons_(icons, list_, client_),
      drives_(window, Controls().drives),
      history_(window, Controls().path),
      targetPath_(std::move(setup.startPath)) {
    history_.UseIconTitleFont();
    ZWLLimitText(window, Controls().path, kFolderFieldSize);
    ShowSelection();
}

void BrowsePane::BrowseGoToPath(std::string_view path) {
    if (path.empty())
        return;
    const std::string folder = WithBackslash(path);
    if (SameFolder(folder, folder_))
        return;
    if (folder.size() >= kFolderFieldSize)
        return ShowPathError(ERROR_FILENAME_EXCED_RANGE);

    folder_ = targetPath_ = folder;
    RememberInHistory();
    drives_.ShowFolder(folder_);
    ListAgain();
}

void BrowsePane::ListAgain() {
    ClearListing();
    client_.BrowseReqFolders(folder_);
    owner_.OnPaneChanged(*this);
}

void BrowsePane::GoToParent() {
    BrowseGoToPath(ParentFolder(folder_).value_or(""));
}

void BrowsePane::GoToDriveEntry(int index) {
    BrowseGoToPath(drives_.PathAt(index).value_or(""));
}

void BrowsePane::GoToHistoryEntry(int index) {
    BrowseGoToPath(history_.GetText(index).value_or(""));
}

void BrowsePane::Refresh() {
    ClearListing();
    folder_.clear();
    drives_.Clear();
    client_.BrowseReqDrives();
    owner_.OnPaneChanged(*this);
}

void BrowsePane::ChangeWithMirror(const std::function<void(BrowsePane&)>& change) {
    change(*this);
    if (BrowsePane* mirror = owner_.MirrorOf(*this))
        change(*mirror);
}

void BrowsePane::HoldPainting() {
    if (!std::exchange(paintingHeld_, true))
        ZWLSetRedraw(window_, Controls().list, false);
    OnListChanged();
}

void BrowsePane::OnTimer() {
    if (std::exchange(paintingHeld_, false))
        ZWLSetRedraw(window_, Controls().list, true);
    ShowArrivedRows();
    if (arrived_.empty()) {
        ZWLKillTimer(window_, TimerId());
        timerRunning_ = false;
    }
    ShowSelection();
    owner_.OnPaneChanged(*this);
}

// A timer's message comes after input and painting, and once for any number of changes.
void BrowsePane::OnListChanged() {
    if (!std::exchange(timerRunning_, true))
        ZWLSetTimer(window_, TimerId(), USER_TIMER_MINIMUM);
}

void BrowsePane::OnHello() {
    if (client_.Hello().rights.hasAny({Right::Read, Right::Write}))
        return client_.BrowseReqDrives();
    ShowErrorBox(window_, QovErrorFind(QovResult::NoReadRight).text);
    owner_.OnPaneLost();
}

void BrowsePane::OnDrives(const FoldersReply& reply) {
    drives_.Fill(reply);
    std::optional<std::string> folder = targetPath_.empty() ? SystemRoot() : targetPath_;
    if (!folder)
        folder = std::exchange(driveChosen_, true) ? ZWLGetText(window_, Controls().path) : drives_.DefaultPath();
    BrowseGoToPath(folder.value_or(""));
    drives_.ShowFolder(folder_);
    fallBackSilently_ = true;
}

void BrowsePane::OnFolderOpened() {
    folderIsOpen_ = true;
    fallBackSilently_ = false;
    owner_.OnPaneChanged(*this);
}

void BrowsePane::BrowseOnFolderRow(const ListedItem& item) {
    if (IsRowName(item.name) || item.name == kParentRowName)
        QueueRow(RowName::OfFolder(item.name), item);
}

void BrowsePane::BrowseOnFileRow(const ListedItem& item) {
    if (IsRowName(item.name))
        QueueRow(RowName::OfFile(item.name), item);
}

void BrowsePane::QueueRow(RowName name, const ListedItem& item) {
    arrived_.push_back(MakeRow(std::move(name), item.size, item.attributes, item.writeTime));
    OnListChanged();
}

void BrowsePane::OnListingEnd() {
    listingEnded_ = true;
    ShowArrivedRows();
}

void BrowsePane::OnRequestFailed(const ResultMsg& failure) {
    const bool folderFailed = failure.request == FTMSG_BROWSE;
    const auto root = folderFailed ? drives_.SelectedRoot() : std::nullopt;
    OnListingEnd();

    // A drive's root has no "." and "..", so an empty one looks like a failed search.
    const bool foundNothing = failure.extended == ERROR_FILE_NOT_FOUND || failure.extended == ERROR_NO_MORE_FILES;
    if (root && SameFolder(*root, folder_) && foundNothing)
        return OnFolderOpened();

    if (std::exchange(fallBackSilently_, false))
        BrowseGoToPath(root.value_or(SystemRoot().value_or(DriveRoot('C'))));
    else
        ShowPathError(failure.extended);
    targetPath_.clear();
    if (folderFailed && IsWindowVisible(ZWLItem(window_, Controls().path)) && IsWindowEnabled(window_))
        ZWLSetFocus(window_, Controls().path);
}

void BrowsePane::BrowseOnMadeFolder(const MkDirRequest& request, const ResultBlock& result) {
    if (result.status != QovResult::Ok)
        return ShowErrorBox(window_, Format("Error %" PRIu32 " Can not make new folder", ErrorNumber(result)));
    const auto name = NameInFolder(folder_, WithoutBackslash(request.path));
    if (!name)
        return;
    ChangeWithMirror([&](BrowsePane& pane) {
        pane.list_.Put(MakeRowDatedNow(RowName::OfFolder(*name), FileAttribute::Folder));
        pane.list_.ResortIfAutoArrange();
    });
}

void BrowsePane::BrowseOnRenamed(const RenameRequest& request, const ResultBlock& result) {
    if (result.status != QovResult::Ok)
        return ShowErrorBox(window_, Format("IO Error %" PRIu32, ErrorNumber(result)));
    const auto newName = NameInFolder(folder_, request.newPath);
    if (const auto oldName = NameInFolder(folder_, request.oldPath))
        ChangeWithMirror([&](BrowsePane& pane) { ShowRename(pane, *oldName, newName); });
}

void BrowsePane::ClearListing() {
    folderIsOpen_ = fallBackSilently_ = listingEnded_ = false;
    arrived_.clear();
    icons_.Abandon();
    list_.Clear();
    ShowSelection();
}

void BrowsePane::RememberInHistory() const {
    for (int index = 0; index < history_.Count(); ++index) {
        if (SameFolder(history_.GetText(index).value_or(""), folder_)) {
            history_.SetSel(index);
            return;
        }
    }
    history_.Delete(kHistoryLength - 1);
    history_.SetSel(history_.Insert(folder_, 0));
}

void BrowsePane::ShowArrivedRows() {
    if (arrived_.empty() && !listingEnded_)
        return;

    ZWLSetRedraw(window_, Controls().list, false);
    for (size_t left = std::min(arrived_.size(), kRowsPerSlice); left > 0; --left) {
        list_.BrowseAddRow(arrived_.front());
        arrived_.pop_front();
    }
    if (arrived_.empty() && std::exchange(listingEnded_, false)) {
        list_.ResortIfAutoArrange();
        client_.ReleaseHeld();
        icons_.BrowseRefreshIcons();
    }
    ZWLSetRedraw(window_, Controls().list, true);
}

void BrowsePane::ShowSelection() {
    selection_ = list_.SumSelection();
    const std::string text =
        Format("%" PRIu64 " bytes in %" PRIu32 " selected file(s)", selection_.bytes, selection_.rows);
    if (text != ZWLGetText(window_, Controls().status))
        ZWLSetText(window_, Controls().status, text);
}

void BrowsePane::ShowPathError(uint32_t systemError) const {
    ShowErrorBox(window_, Format("Path Error : %" PRIu32 ".", systemError));
}

std::optional<std::string> BrowsePane::SystemRoot() const {
    const uint8_t drive = client_.Hello().systemDrive;
    if (drive == 0 || drive > kDriveLetterCount)
        return std::nullopt;
    return DriveRoot(static_cast<char>('A' + drive - 1));
}

}  // namespace qov
