#include "filemanager/window/browse_ctx.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/basics/fixed_text.h"
#include "dialogs/debug_window.h"
#include "engine/app/module_state.h"
#include "engine/app/options.h"
#include "engine/app/posters.h"
#include "engine/app/window_messages.h"
#include "filemanager/model/layout.h"
#include "filemanager/window/command_states.h"
#include "filemanager/window/menu_table.h"
#include "filemanager/window/toolbar.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr char kContextProperty[] = "QovBrowseCtx";

Extent Screen() {
    return {zwlSysInfo.screenWidth, zwlSysInfo.screenHeight};
}

// The window library closes its own dialogs, but one cannot end under a message box, a sheet or a file chooser.
BOOL CALLBACK CloseSystemDialog(HWND window, LPARAM fileManager) {
    if (GetClassLongA(window, GCW_ATOM) != reinterpret_cast<uintptr_t>(WC_DIALOG) || ZWLGetUserData(window))
        return TRUE;
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == reinterpret_cast<HWND>(fileManager))
            PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// Below this size, the toolbar, the boxes and the status lines would be cut off.
LRESULT CALLBACK KeepSmallestSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    if (message == WM_GETMINMAXINFO) {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        const SIZE smallest = BrowseSmallestFrame(window);
        limits.ptMinTrackSize = {std::max(limits.ptMinTrackSize.x, smallest.cx),
                                 std::max(limits.ptMinTrackSize.y, smallest.cy)};
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, KeepSmallestSize, id);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

BrowseCtx::BrowseCtx(const QovBrowseParams& params) : Dialog(IDD_FILE_MANAGER), params_(params) {
    if (Options().noSavePaths)
        params_.localStartPath[0] = params_.remoteStartPath[0] = '\0';
}

BrowseCtx* BrowseCtx::FromWindow(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId() ? static_cast<BrowseCtx*>(GetPropA(window, kContextProperty)) : nullptr;
}

int32_t BrowseCtx::Stamp() {
    return transfers_->Stamp().value_or(static_cast<int32_t>((*panes_)[PaneId::Remote].Client().ReceiveCount()));
}

void BrowseCtx::OnInit() {
    ZWLSetIcon(Window(), kSelf, IDI_FILE_MANAGER);
    SetCaption(std::string(FieldText(params_.remoteName)) + " - File Manager");
    BrowseToolbarInit(Window());
    SetWindowSubclass(Window(), KeepSmallestSize, 0, 0);
    panes_.emplace(Window(), static_cast<PaneOwner&>(*this), params_);
    transfers_.emplace(*panes_, [this](HWND parent) { RunOptionsSheet(parent); });
    openWith_.emplace(Window(), (*panes_)[PaneId::Remote], *transfers_);
    SetPropA(Window(), kContextProperty, this);
    ApplyHotkeyLayout();

    const QovWindowRect saved = Options().windowRect;
    const Frame frame = FrameFromGeometry({saved.left, saved.top, saved.width, saved.height}, Screen());
    ZWLSetItemRect(Window(), kSelf, {frame.x, frame.y, frame.width, frame.height});
    BrowseLayout(Window());
}

void BrowseCtx::OnAfterInit() {
    OpenDebugWindow(Window());
    panes_->OpenLinks();
    started_ = true;
}

void BrowseCtx::OnSize(int, int) {
    if (!IsIconic(Window()))
        BrowseLayout(Window());
}

void BrowseCtx::OnMove(const ZWLRect&) {
    if (!started_ || IsIconic(Window()))
        return;
    // The event's own frame is incomplete when only the size or only the position has changed.
    const ZWLRect frame = ZWLGetItemRect(Window(), kSelf);
    if (const auto geometry = GeometryFromFrame({frame.x, frame.y, frame.width, frame.height}, Screen())) {
        const auto [left, top, width, height] = *geometry;
        Options().windowRect = {left, top, width, height};
    }
}

void BrowseCtx::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message == KJ_COMM_EVENT && static_cast<size_t>(lParam) < kAllPanes.size())
        (*panes_)[static_cast<PaneId>(lParam)].Client().Dispatch();
    else if (message == KJ_JOB_DONE)
        openWith_->OpenWithWriteBack();
}

void BrowseCtx::OnTimer(int timer) {
    if (timer == OpenWith::kTimerId)
        return openWith_->OpenWithWriteBack();
    for (BrowsePane& pane : *panes_) {
        if (timer == pane.TimerId())
            pane.OnTimer();
    }
}

void BrowseCtx::OnClose() {
    transfers_->Shutdown();
    openWith_->Shutdown();
    // An open status sheet has just been cancelled. The close request comes again when it has returned.
    if (transfers_->SheetIsOpen() || openWith_->MessageIsOpen())
        return;
    EnumThreadWindows(GetCurrentThreadId(), CloseSystemDialog, reinterpret_cast<LPARAM>(Window()));
    Close();
}

void BrowseCtx::OnDestroy() {
    RemovePropA(Window(), kContextProperty);
    if (!transfers_)
        return;
    // The application may destroy the window, or its parent, without asking it to close. After a close these find
    // nothing left to do.
    transfers_->Shutdown();
    openWith_->ShutdownForDestroyedWindow();
    PostUserSavePaths(panes_->Left().Folder(), (*panes_)[PaneId::Remote].Folder(), params_.notifyLParam);
    if (params_.notifyMessage != 0) {
        PostMessageA(params_.notifyWindow, params_.notifyMessage, params_.notifyWParam,
                     static_cast<LPARAM>(params_.notifyLParam));
    }
    panes_->CloseLinks();
}

void BrowseCtx::ApplyHotkeyLayout() {
    const auto layout = Options().hotkeyLayout == QOV_HOTKEYS_SYSTEM ? QOV_HOTKEYS_SYSTEM : QOV_HOTKEYS_PRODUCT;
    BrowseBuildMenu(layout);
    BrowseSetAccelerators(layout);
    BrowseSetKeyLayout(layout);
    BrowseUpdateToolbar(*panes_);
}

void BrowseCtx::BrowseBuildMenu(QovHotkeyLayout layout) const {
    ZWLMenu(Window()).Set(BrowseMenuItems(layout, InitBlock().restrictedMode != 0));
}

void BrowseCtx::BrowseSetAccelerators(QovHotkeyLayout layout) const {
    KJAccel(Window(), BrowseCollectKeys(layout));
}

void BrowseCtx::BrowseSetKeyLayout(QovHotkeyLayout layout) {
    const bool product = layout == QOV_HOTKEYS_PRODUCT;
    // Tab passes over the hidden pane by itself.
    std::vector<int> tabStops;
    for (BrowsePane& pane : *panes_) {
        const PaneControls controls = pane.Controls();
        if (!product)
            tabStops.insert(tabStops.end(), {controls.drives, controls.path});
        tabStops.push_back(controls.list);
        pane.List().View().SetSticky(product);
    }
    ZWLSetTabStops(Window(), tabStops);
}

void BrowseCtx::OnPaneLost() {
    if (!transfers_ || !transfers_->CloseAfterRun())
        Post(WM_CLOSE);
}

void BrowseCtx::OnPaneChanged(BrowsePane& pane) {
    const bool hasRows = pane.Id() == PaneId::Left && pane.List().View().Count() > 0;
    if (hasRows && !std::exchange(listWasFocused_, true) && IsWindowEnabled(Window()))
        Focus(pane.Controls().list);
    BrowseUpdateToolbar(*panes_);
}

}  // namespace qov
