// The window's commands, whether they come from the menu, the toolbar or a key.
#include <utility>

#include "common/basics/fixed_text.h"
#include "editor/logviewer/log_viewer.h"
#include "engine/app/options.h"
#include "filemanager/dialogs/delete_dialog.h"
#include "filemanager/dialogs/drive_info_dialog.h"
#include "filemanager/dialogs/name_dialogs.h"
#include "filemanager/dialogs/properties_dialog.h"
#include "filemanager/window/browse_ctx.h"
#include "filemanager/window/command_states.h"
#include "filemanager/window/toolbar.h"
#include "qov/editor.h"
#include "script/runtime/log_file.h"
#include "zwl/help.h"

namespace qov {

void BrowseCtx::OnCommand(int id) {
    struct CommandRange {
        int first, last;
        void (BrowseCtx::*run)(int id);
    };
    static constexpr CommandRange FileManagerCommands[] = {
        {IDM_COPY_HERE, IDM_MOVE_HERE, &BrowseCtx::FinishDrop},
        {IDM_COPY, IDM_CLONE, &BrowseCtx::StartTransfer},
        {IDM_NEW_FOLDER, IDM_NEW_FOLDER, &BrowseCtx::ChangeFiles},
        {IDM_DRIVE_INFO, IDM_DRIVE_INFO, &BrowseCtx::ShowFacts},
        {IDM_DELETE, IDM_RENAME, &BrowseCtx::ChangeFiles},
        {IDM_PROPERTIES, IDM_PROPERTIES, &BrowseCtx::ShowFacts},
        {IDM_CLOSE, IDM_CLOSE, &BrowseCtx::CloseWindow},
        {IDM_SELECT_ALL, IDM_SELECT_ALL, &BrowseCtx::ChangeSelection},
        {IDM_SELECT_BY, IDM_DESELECT_BY, &BrowseCtx::ChangeSelectionByMask},
        {IDM_INVERT_SELECTION, IDM_CLEAR_SELECTION, &BrowseCtx::ChangeSelection},
        {IDM_BY_NAME, IDM_BY_DATE, &BrowseCtx::Arrange},
        {IDM_AUTO_ARRANGE, IDM_AUTO_ARRANGE, &BrowseCtx::ToggleAutoArrange},
        {IDM_LARGE_ICONS, IDM_DETAILS, &BrowseCtx::ChooseView},
        {IDM_LOCAL, IDM_LOCAL, &BrowseCtx::ToggleLocalMode},
        {IDM_REFRESH, IDM_REFRESH, &BrowseCtx::RefreshPanes},
        {IDM_OPTIONS, IDM_OPTIONS, &BrowseCtx::EditOptions},
        {IDM_VIEW_LOG, IDM_HELP_TOPICS, &BrowseCtx::OpenTool},
        {IDM_LEFT_DRIVES, IDM_REMOTE_DRIVES, &BrowseCtx::DropDownDrives},
        {IDM_TOGGLE_ROW, IDM_PARENT_FOLDER, &BrowseCtx::MoveInList},
        {IDM_FIRST_VERB, IDM_CHOOSE_PROGRAM, &BrowseCtx::OpenFile},
    };

    // A toolbar button takes the focus when it is clicked, but the keys are meant for the list.
    if (GetFocus() && GetFocus() == Item(id))
        Focus(panes_->Active().Controls().list);

    for (const CommandRange& range : FileManagerCommands) {
        if (id >= range.first && id <= range.last)
            (this->*range.run)(id);
    }
    // The command may have closed the window.
    if (Window())
        BrowseUpdateToolbar(*panes_);
}

void BrowseCtx::StartTransfer(int id) {
    transfers_->Start(static_cast<TransferCommand>(id));
}

void BrowseCtx::FinishDrop(int id) {
    if (const auto drop = std::exchange(drop_, std::nullopt))
        transfers_->StartDropped(id == IDM_MOVE_HERE ? TransferCommand::Move : TransferCommand::Copy, *drop);
}

void BrowseCtx::ChangeFiles(int id) {
    BrowsePane& pane = panes_->Active();
    if (!pane.Client().May(Right::Write))
        return ShowErrorBox(Window(), QovErrorFind(QovResult::NoWriteRight).text);
    switch (id) {
    case IDM_NEW_FOLDER: MakeNewFolder(Window(), pane); break;
    case IDM_DELETE: DeleteSelectedRows(Window(), pane); break;
    case IDM_RENAME: RenameFocusedRow(Window(), pane); break;
    }
}

void BrowseCtx::ShowFacts(int id) {
    if (id == IDM_DRIVE_INFO)
        ShowDriveInformation(Window(), panes_->Active().Client());
    else
        ShowProperties(Window(), panes_->Active());
}

void BrowseCtx::OpenFile(int id) {
    if (id == IDM_CHOOSE_PROGRAM)
        openWith_->OpenWithChoose(panes_->Active());
    else
        openWith_->RunVerb(id);
}

void BrowseCtx::ChangeSelectionByMask(int id) {
    const MaskEffect effect = id == IDM_SELECT_BY ? MaskEffect::Select : MaskEffect::Deselect;
    SelectByMask(Window(), panes_->Active().List(), effect, selectMask_);
}

void BrowseCtx::ChangeSelection(int id) {
    panes_->Active().List().Select(
        [id](const RowName&, bool selected) { return id == IDM_INVERT_SELECTION ? !selected : id == IDM_SELECT_ALL; });
}

void BrowseCtx::Arrange(int id) {
    BrowsePane& pane = panes_->Active();
    SortSettings sort = pane.List().Sort();
    sort.column = static_cast<PaneColumn>(id - IDM_BY_NAME);
    panes_->SetSort(pane, sort);
    pane.List().BrowseResort();
}

void BrowseCtx::ToggleAutoArrange(int) {
    BrowsePane& pane = panes_->Active();
    SortSettings sort = pane.List().Sort();
    sort.autoArrange = !sort.autoArrange;
    panes_->SetSort(pane, sort);
    pane.List().ResortIfAutoArrange();
}

void BrowseCtx::ChooseView(int id) {
    panes_->SetViewMode(static_cast<QovViewMode>(QOV_VIEW_LARGE_ICONS + id - IDM_LARGE_ICONS));
}

void BrowseCtx::ToggleLocalMode(int) {
    panes_->BrowseShowLocal(!panes_->LocalMode());
    Focus(panes_->Active().Controls().list);
}

void BrowseCtx::RefreshPanes(int) {
    for (BrowsePane& pane : *panes_)
        pane.Refresh();
}

void BrowseCtx::EditOptions(int) {
    RunOptionsSheet(Window());
}

void BrowseCtx::RunOptionsSheet(HWND parent) {
    const QovOptions before = Options();
    QovOptionsDialog(parent);
    if (!Window())
        return;

    const QovOptions& after = Options();
    if (after.showToolbar != before.showToolbar || after.showStatusBar != before.showStatusBar) {
        panes_->ShowControls();
        BrowseLayout(Window());
    }
    if (after.hotkeyLayout != before.hotkeyLayout)
        ApplyHotkeyLayout();
    if (after.iconMode != before.iconMode) {
        for (BrowsePane& pane : *panes_)
            pane.Icons().BrowseRefreshIcons();
    }
}

void BrowseCtx::OpenTool(int id) {
    ScriptDialogInfo newScript{};
    switch (id) {
    // The chooser starts at the log of this window's transfers.
    case IDM_VIEW_LOG: LogViewerAsk(Window(), TransferLogPath(FieldText(Options().logFile)).value_or("")); break;
    case IDM_SCRIPT: QovScriptDialog(&newScript); break;
    case IDM_HELP_TOPICS: ZWLHelp(IDD_FILE_MANAGER); break;
    }
}

void BrowseCtx::DropDownDrives(int id) {
    const int combo = id == IDM_LEFT_DRIVES ? IDC_LEFT_DRIVES : IDC_REMOTE_DRIVES;
    Focus(combo);
    ZWLListBox(Window(), combo).DropDown();
}

void BrowseCtx::MoveInList(int id) {
    if (id == IDM_TOGGLE_ROW)
        panes_->Active().List().ToggleFocusedAndAdvance();
    else
        panes_->Active().GoToParent();
}

}  // namespace qov
