#include "filemanager/pane/pane_set.h"

#include "common/basics/fixed_text.h"
#include "engine/app/options.h"
#include "filemanager/model/folder_path.h"
#include "zwl/buttons.h"
#include "zwl/items.h"

namespace qov {
namespace {

// The options' fields for one side's sort settings.
struct SortOptions {
    uint8_t& column;
    int8_t& direction;
    uint8_t& autoArrange;
};

SortOptions SortOptionsOf(PaneId pane) {
    QovOptions& options = Options();
    if (pane == PaneId::Remote)
        return {options.remoteSortColumn, options.remoteSortDirection, options.remoteAutoArrange};
    return {options.localSortColumn, options.localSortDirection, options.localAutoArrange};
}

BrowsePane::Setup SetupOf(PaneId pane, const QovBrowseParams& params) {
    const bool remote = pane == PaneId::Remote;
    const SortOptions saved = SortOptionsOf(pane);
    const PaneColumn column = saved.column < kPaneColumnCount ? static_cast<PaneColumn>(saved.column) : kNameColumn;
    return {pane,
            std::string(FieldText(remote ? params.remoteName : params.localName)),
            std::string(FieldText(remote ? params.remoteStartPath : params.localStartPath)),
            {column, saved.direction < 0, saved.autoArrange != 0}};
}

void BrowseSaveSortOptions(PaneId pane, const SortSettings& sort) {
    const SortOptions saved = SortOptionsOf(pane);
    saved.column = static_cast<uint8_t>(sort.column);
    saved.direction = sort.descending ? -1 : 1;
    saved.autoArrange = sort.autoArrange;
}

bool BrowseIsPeerLocal(const PeerAddress& peer) {
    return peer.node == PeerAddress::Node{};
}

}  // namespace

PaneSet::PaneSet(HWND window, PaneOwner& owner, const QovBrowseParams& params)
    : window_(window),
      params_(params),
      icons_(window),
      panes_{BrowsePane(window, owner, icons_, SetupOf(PaneId::Left, params)),
             BrowsePane(window, owner, icons_, SetupOf(PaneId::Remote, params)),
             BrowsePane(window, owner, icons_, SetupOf(PaneId::Second, params))} {
    for (const BrowsePane& pane : panes_) {
        ZWLPanel(window, pane.Controls().caption).Create();
        const ZWLPanel status(window, pane.Controls().status);
        status.Create();
        status.SetFont(ZWL_FONT_STATUS);
    }
    const uint8_t saved = Options().viewMode;
    const bool known = saved >= QOV_VIEW_LARGE_ICONS && saved <= QOV_VIEW_DETAILS;
    SetViewMode(known ? static_cast<QovViewMode>(saved) : QOV_VIEW_DETAILS);
    BrowseShowLocal(false);
}

void PaneSet::OpenLinks() {
    for (BrowsePane& pane : panes_) {
        const bool remote = pane.Id() == PaneId::Remote;
        pane.Client().Open(
            window_, static_cast<LPARAM>(pane.Id()),
            {.address = FieldText(remote ? params_.remoteAddress : params_.localAddress),
             .kind = SessionKind::Browse,
             .compression = QovTransferModeMap(remote ? params_.remoteCompression : params_.localCompression),
             .encryption = remote ? params_.remoteParam : params_.localParam});
    }
}

void PaneSet::CloseLinks() {
    for (BrowsePane& pane : panes_)
        pane.Client().Close();
}

BrowsePane* PaneSet::OfControl(int id) {
    for (BrowsePane& pane : panes_) {
        const PaneControls controls = pane.Controls();
        if (id == controls.caption || id == controls.drives || id == controls.path || id == controls.list)
            return &pane;
    }
    return nullptr;
}

BrowsePane* PaneSet::MirrorOf(const BrowsePane& pane) {
    BrowsePane* mirror = nullptr;
    if (localMode_ ? pane.Id() != PaneId::Remote : BrowseIsPeerLocal((*this)[PaneId::Remote].Client().Peer()))
        mirror = &OtherThan(pane);
    else if (pane.Id() == PaneId::Left)
        mirror = &(*this)[PaneId::Second];
    return mirror && SameFolder(mirror->Folder(), pane.Folder()) ? mirror : nullptr;
}

void PaneSet::Activate(PaneId id) {
    active_ = id;
    BrowseShowActivePane();
}

void PaneSet::BrowseShowLocal(bool on) {
    localMode_ = on;
    // Decided first: hiding the control that has the focus hands it to the left pane.
    const PaneId active = active_ == PaneId::Left ? PaneId::Left : Right().Id();
    ShowControls();
    Activate(active);
    Left().List().View().SetDropTarget(Right().Controls().list);
    Right().List().View().SetDropTarget(Left().Controls().list);
}

void PaneSet::SetViewMode(QovViewMode mode) {
    constexpr ZWLView kViews[] = {ZWLView::Icon, ZWLView::SmallIcon, ZWLView::List, ZWLView::Report};
    viewMode_ = mode;
    Options().viewMode = static_cast<uint8_t>(mode);
    for (const BrowsePane& pane : panes_)
        pane.List().View().SetView(kViews[mode - QOV_VIEW_LARGE_ICONS]);
}

void PaneSet::ShowControls() {
    for (const BrowsePane& pane : panes_) {
        const bool shown = IsShown(pane);
        const PaneControls controls = pane.Controls();
        for (const int id : {controls.caption, controls.drives, controls.path, controls.list})
            ZWLShowItem(window_, id, shown);
        ZWLShowItem(window_, controls.status, shown && Options().showStatusBar);
    }
}

void PaneSet::SetSort(BrowsePane& pane, const SortSettings& sort) {
    pane.List().BrowseSetSortColumn(sort);
    if (pane.Id() != PaneId::Second)
        BrowseSaveSortOptions(pane.Id(), sort);
}

void PaneSet::BrowseShowActivePane() {
    using enum ZWLColorCode;
    for (const BrowsePane& pane : panes_) {
        const bool active = pane.Id() == active_;
        const int caption = pane.Controls().caption;
        ZWLPanel(window_, caption)
            .SetColors(active ? ActiveCaptionText : InactiveCaptionText, active ? ActiveCaption : InactiveCaption);
        ZWLSetText(window_, caption, active ? "< " + pane.MachineName() + " >" : pane.MachineName());
    }
}

}  // namespace qov
