// The window's three panes together: which is active, which two are shown, and which mirror each other.
#pragma once

#include <windows.h>

#include <array>

#include "filemanager/pane/browse_pane.h"
#include "qov/browse.h"
#include "qov/options.h"

namespace qov {

class PaneSet {
public:
    // `params` must outlive the set.
    PaneSet(HWND window, PaneOwner& owner, const QovBrowseParams& params);

    // A pane's KJ_COMM_EVENT has its PaneId as lParam.
    void OpenLinks();
    void CloseLinks();

    HWND Window() const { return window_; }
    const QovBrowseParams& Params() const { return params_; }

    BrowsePane& operator[](PaneId id) { return panes_[static_cast<size_t>(id)]; }
    auto begin() { return panes_.begin(); }
    auto end() { return panes_.end(); }

    BrowsePane& Active() { return (*this)[active_]; }
    BrowsePane& Left() { return (*this)[PaneId::Left]; }
    BrowsePane& Right() { return (*this)[localMode_ ? PaneId::Second : PaneId::Remote]; }
    BrowsePane& OtherThan(const BrowsePane& pane) { return pane.Id() == PaneId::Left ? Right() : Left(); }
    bool IsShown(const BrowsePane& pane) { return &pane == &Left() || &pane == &Right(); }

    // The pane that a control belongs to, or null.
    BrowsePane* OfControl(int id);
    BrowsePane* MirrorOf(const BrowsePane& pane);

    void Activate(PaneId id);

    bool LocalMode() const { return localMode_; }
    void BrowseShowLocal(bool on);

    // Of all three lists. It is stored in the options too.
    QovViewMode ViewMode() const { return viewMode_; }
    void SetViewMode(QovViewMode mode);

    // Shows the controls of the two panes of the mode, as far as the options want them, and hides the rest.
    void ShowControls();

    // Also stores the settings of the left and the remote pane in the options.
    void SetSort(BrowsePane& pane, const SortSettings& sort);

private:
    void BrowseShowActivePane();

    HWND window_;
    const QovBrowseParams& params_;
    IconCache icons_;
    std::array<BrowsePane, kAllPanes.size()> panes_;
    PaneId active_ = PaneId::Left;
    bool localMode_ = false;
    QovViewMode viewMode_ = QOV_VIEW_DETAILS;
};

}  // namespace qov
