#include "engine/app/options.h"

#include "common/basics/fixed_text.h"

namespace qov {
namespace {

void ResetTransfer(QovOptions& options) {
    options.transferIfExists = false;
    options.transferOneWay = false;
    options.includeSubfolders = true;
    options.reserved3 = true;
    options.useDelta = true;
    options.crashRecovery = true;
    options.closeWhenFinished = false;
    options.endSessionWhenFinished = false;
}

void ResetConfirmation(QovOptions& options) {
    options.confirmDeleteFolders = true;
    options.confirmOverwrite = false;
    options.confirmReadOnly = true;
    options.confirmHidden = true;
    options.confirmSystem = true;
    options.confirmDragDrop = false;
}

void ResetLayout(QovOptions& options) {
    options.showToolbar = true;
    options.showStatusBar = true;
    options.hotkeyLayout = QOV_HOTKEYS_SYSTEM;
    options.iconMode = QOV_ICONS_ASSOCIATED;
    options.localSortColumn = options.remoteSortColumn = 0;
    options.localSortDirection = options.remoteSortDirection = 1;
    options.localAutoArrange = options.remoteAutoArrange = true;
    options.viewMode = QOV_VIEW_DETAILS;
}

void ResetLogging(QovOptions& options) {
    options.logEnabled = true;
    options.logAppend = false;
    CopyTextCut(options.logFile, "QOV.LOG");
}

}  // namespace

void QovOptionsDefault(QovOptions& options, OptionsPage page) {
    const bool all = page == OptionsPage::All;
    if (all || page == OptionsPage::Transfer)
        ResetTransfer(options);
    if (all || page == OptionsPage::Confirmation)
        ResetConfirmation(options);
    if (all || page == OptionsPage::Layout)
        ResetLayout(options);
    if (all || page == OptionsPage::Logging)
        ResetLogging(options);
    if (all)
        options.windowRect = {.left = 100, .top = 100, .width = 800, .height = 800};
}

QovOptions& Options() {
    static constinit QovOptions options{};
    return options;
}

}  // namespace qov
