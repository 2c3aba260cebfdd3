// One pane: the folder that it shows, how it gets there, and what its service's replies do to its controls.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "filemanager/model/pane_id.h"
#include "filemanager/pane/drive_combo.h"
#include "filemanager/pane/pane_client.h"
#include "filemanager/pane/pane_icons.h"
#include "filemanager/pane/pane_list.h"

namespace qov {

class BrowsePane;

// What a pane needs from its window.
class PaneOwner {
public:
    // The rows, the selection, the rights or the state of the listing may have changed.
    virtual void OnPaneChanged(BrowsePane& pane) = 0;
    // The pane cannot go on, and panes do not reconnect.
    virtual void OnPaneLost() = 0;
    // The other pane that shows the same folder of the same machine, or null.
    virtual BrowsePane* MirrorOf(const BrowsePane& pane) = 0;

protected:
    ~PaneOwner() = default;
};

class BrowsePane final : private PaneClient::Events {
public:
    struct Setup {
        PaneId id;
        std::string machineName;
        std::string startPath;
        SortSettings sort;
    };

    BrowsePane(HWND window, PaneOwner& owner, IconCache& icons, Setup setup);

    PaneId Id() const { return id_; }
    PaneControls Controls() const { return ControlsOf(id_); }
    const std::string& MachineName() const { return machineName_; }
    PaneClient& Client() { return client_; }
    const PaneClient& Client() const { return client_; }
    PaneList& List() { return list_; }
    const PaneList& List() const { return list_; }
    PaneIcons& Icons() { return icons_; }

    // With its final backslash; empty until the drives are known.
    const std::string& Folder() const { return folder_; }

    // False from a request for a folder until the service has opened it.
    bool FolderIsOpen() const { return folderIsOpen_; }

    // As the status line shows it.
    const SelectionTotals& Selection() const { return selection_; }

    void BrowseGoToPath(std::string_view path);
    void GoToParent();
    void GoToDriveEntry(int index);
    void GoToHistoryEntry(int index);

    // Lists the folder again. Unlike after Refresh, the pane has its folder all the while.
    void ListAgain();
    // Reads the drives and the folder again.
    void Refresh();

    // Changes this pane's list, and that of its mirror pane if it has one.
    void ChangeWithMirror(const std::function<void(BrowsePane&)>& change);

    // For a burst of changes: the list is painted once, when the window next has time.
    void HoldPainting();

    // The window passes on its timer TimerId(), and the list's changes of selection.
    int TimerId() const { return Controls().list; }
    void OnTimer();
    void OnListChanged();

private:
    void OnHello() override;
    void OnDrives(const FoldersReply& reply) override;
    void OnFolderOpened() override;
    void BrowseOnFolderRow(const ListedItem& item) override;
    void BrowseOnFileRow(const ListedItem& item) override;
    void OnListingEnd() override;
    void OnRequestFailed(const ResultMsg& failure) override;
    void BrowseOnIcon(const IconReply& reply) override { icons_.BrowseOnIcon(reply); }
    void BrowseOnMadeFolder(const MkDirRequest& request, const ResultBlock& result) override;
    void BrowseOnRenamed(const RenameRequest& request, const ResultBlock& result) override;
    void OnListenerGone() override { icons_.RequestNext(); }
    void OnLinkFailed() override { owner_.OnPaneLost(); }

    void ClearListing();
    void RememberInHistory() const;
    void QueueRow(RowName name, const ListedItem& item);
    void ShowArrivedRows();
    void ShowSelection();
    void ShowPathError(uint32_t systemError) const;
    std::optional<std::string> SystemRoot() const;

    HWND window_;
    PaneOwner& owner_;
    PaneId id_;
    std::string machineName_;
    PaneClient client_{*this};
    PaneList list_;
    PaneIcons icons_;
    DriveCombo drives_;
    ZWLListBox history_;

    std::string folder_;
    std::string targetPath_;  // the folder to open once the drives are known
    bool folderIsOpen_ = false;
    bool fallBackSilently_ = false;
    bool driveChosen_ = false;

    // Rows wait here and enter the list a slice at a time, so that the window answers while a large folder arrives.
    std::deque<QovListRow> arrived_;
    bool listingEnded_ = false;
    bool timerRunning_ = false;
    bool paintingHeld_ = false;
    SelectionTotals selection_;
};

}  // namespace qov
