// The file-manager window: it owns the panes and the transfers, and turns the user's actions into calls on them.
#pragma once

#include <optional>
#include <string>

#include "filemanager/model/folder_path.h"
#include "filemanager/openwith/open_with.h"
#include "filemanager/pane/pane_set.h"
#include "filemanager/transfer/transfers.h"
#include "qov/browse.h"
#include "zwl/dialog.h"

namespace qov {

// It belongs to its window, and outlives it until the last nested call has returned.
class BrowseCtx final : public Dialog, private PaneOwner {
public:
    explicit BrowseCtx(const QovBrowseParams& params);

    // Null for any other window.
    static BrowseCtx* FromWindow(HWND window);

    int32_t Stamp();

private:
    // The window's life: browse_ctx.cpp
    void OnInit() override;
    void OnAfterInit() override;
    void OnSize(int clientWidth, int clientHeight) override;
    void OnMove(const ZWLRect& frame) override;
    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(int timer) override;
    void OnOk() override {}
    void OnCancel() override { OnClose(); }
    void OnClose() override;
    void OnDestroy() override;
    void ApplyHotkeyLayout();
    void BrowseBuildMenu(QovHotkeyLayout layout) const;
    void BrowseSetAccelerators(QovHotkeyLayout layout) const;
    void BrowseSetKeyLayout(QovHotkeyLayout layout);

    void OnPaneChanged(BrowsePane& pane) override;
    void OnPaneLost() override;
    BrowsePane* MirrorOf(const BrowsePane& pane) override { return panes_->MirrorOf(pane); }

    // The panes' controls: notifications.cpp
    void OnFocus(int id, bool gained) override;
    void OnPanelClick(int id) override;
    void OnSelChange(int id, int index) override;
    void OnCloseUp(int id, int index) override;
    void OnComboEnter(int id) override;
    void OnListActivate(int id, int row) override;
    void OnItemState(int id, const ZWLItemState& state) override;
    void OnColumnClick(int id, int column, bool directionBefore) override;
    void OnContextMenu(int id, POINT onScreen) override;
    void OnDrop(int sourceId, const ZWLDrop& drop) override;
    void BrowseActivateItem(BrowsePane& pane, const RowName& name);
    BrowsePane* PaneOf(int controlId);

    // Menu, toolbar and keys: commands.cpp
    void OnCommand(int id) override;
    void StartTransfer(int id);
    void FinishDrop(int id);
    void ChangeFiles(int id);
    void ShowFacts(int id);
    void OpenFile(int id);
    void ChangeSelection(int id);
    void ChangeSelectionByMask(int id);
    void Arrange(int id);
    void ToggleAutoArrange(int id);
    void ChooseView(int id);
    void ToggleLocalMode(int id);
    void RefreshPanes(int id);
    void EditOptions(int id);
    void OpenTool(int id);
    void DropDownDrives(int id);
    void MoveInList(int id);
    void CloseWindow(int) { OnClose(); }
    void RunOptionsSheet(HWND parent);

    QovBrowseParams params_;

    // These exist from OnInit on.
    std::optional<PaneSet> panes_;
    std::optional<Transfers> transfers_;
    std::optional<OpenWith> openWith_;

    std::string selectMask_{kAllFiles};
    std::optional<DroppedRows> drop_;  // the last one, for the drop menu's command
    bool started_ = false;
    bool listWasFocused_ = false;
};

}  // namespace qov
