// QovOptionsDialog: the sheet on which the user edits the options.
#include "common/basics/fixed_text.h"
#include "common/basics/guarded.h"
#include "dialogs/file_chooser.h"
#include "editor/resource_ids.h"
#include "engine/app/module_state.h"
#include "engine/app/options.h"
#include "engine/app/posters.h"
#include "qov/editor.h"
#include "zwl/help.h"
#include "zwl/property_sheet.h"

namespace qov {
namespace {

constexpr int kHelpOptions = 1040;

// A button that is set while the option has the value `on`. When a check box is cleared the option becomes `off`; a
// radio button has none, and leaves that to the others of its group.
struct OptionButton {
    int id;
    uint8_t QovOptions::*field;
    uint8_t on = 1;
    std::optional<uint8_t> off = 0;

    bool IsSet(const QovOptions& options) const {
        return off ? (options.*field != 0) == (on != 0) : options.*field == on;
    }
};

// Of all the pages; each takes those that it has.
constexpr OptionButton kButtons[] = {
    {IDC_OPTION_IF_EXISTS, &QovOptions::transferIfExists},
    {IDC_OPTION_ONE_WAY, &QovOptions::transferOneWay},
    {IDC_OPTION_SUBFOLDERS, &QovOptions::includeSubfolders},
    {IDC_OPTION_DELTA, &QovOptions::useDelta},
    {IDC_OPTION_CRASH_RECOVERY, &QovOptions::crashRecovery},
    {IDC_OPTION_CLOSE_DIALOG, &QovOptions::closeWhenFinished},
    {IDC_OPTION_END_SESSION, &QovOptions::endSessionWhenFinished},
    {IDC_OPTION_CONFIRM_FOLDERS, &QovOptions::confirmDeleteFolders},
    {IDC_OPTION_CONFIRM_FILES, &QovOptions::confirmOverwrite},
    {IDC_OPTION_CONFIRM_READ_ONLY, &QovOptions::confirmReadOnly},
    {IDC_OPTION_CONFIRM_HIDDEN, &QovOptions::confirmHidden},
    {IDC_OPTION_CONFIRM_SYSTEM, &QovOptions::confirmSystem},
    {IDC_OPTION_CONFIRM_DRAG, &QovOptions::confirmDragDrop},
    {IDC_OPTION_TOOLBAR, &QovOptions::showToolbar},
    {IDC_OPTION_STATUS_BAR, &QovOptions::showStatusBar},
    {IDC_OPTION_SAVE_PATHS, &QovOptions::noSavePaths, 0, 1},
    {IDC_OPTION_KEYS_SYSTEM, &QovOptions::hotkeyLayout, QOV_HOTKEYS_SYSTEM, std::nullopt},
    {IDC_OPTION_KEYS_HALVO, &QovOptions::hotkeyLayout, QOV_HOTKEYS_PRODUCT, std::nullopt},
    {IDC_OPTION_ICONS_HOST, &QovOptions::iconMode, QOV_ICONS_PEER_PROGRAMS, std::nullopt},
    {IDC_OPTION_ICONS_LOCAL, &QovOptions::iconMode, QOV_ICONS_ASSOCIATED, std::nullopt},
    {IDC_OPTION_ICONS_DEFAULT, &QovOptions::iconMode, QOV_ICONS_DEFAULT, std::nullopt},
    {IDC_OPTION_LOG, &QovOptions::logEnabled},
    {IDC_OPTION_LOG_APPEND, &QovOptions::logAppend},
};

class OptionsPageProc : public SheetPage {
public:
    OptionsPageProc(OptionsPage page, QovOptions& options, bool readOnly)
        : SheetPage(static_cast<int>(page)), page_(page), options_(options), readOnly_(readOnly) {}

private:
    void OnInit() override {
        OptionsPageFill();
        if (readOnly_)
            ZWLEnableItem(Sheet(), IDOK, false);
    }

    void OptionsPageFill() const {
        for (const OptionButton& button : kButtons) {
            if (Item(button.id))
                SetChecked(button.id, button.IsSet(options_));
        }
        if (page_ == OptionsPage::Layout)
            SetChecked(IDC_OPTION_KEYS_SYSTEM, !IsChecked(IDC_OPTION_KEYS_HALVO));
        if (page_ == OptionsPage::Logging) {
            LimitText(IDC_OPTION_LOG_FILE, sizeof options_.logFile - 1);
            SetText(IDC_OPTION_LOG_FILE, FieldText(options_.logFile));
            EnableLogFile();
        }
    }

    void EnableLogFile() const {
        for (const int id : {IDC_OPTION_LOG_APPEND, IDC_OPTION_LOG_FILE, IDC_OPTION_LOG_BROWSE})
            Enable(id, IsChecked(IDC_OPTION_LOG));
    }

    void OnCommand(int id) override {
        switch (id) {
        case IDC_OPTION_DEFAULT:
            QovOptionsDefault(options_, page_);
            OptionsPageFill();
            break;
        case IDC_OPTION_LOG: EnableLogFile(); break;
        case IDC_OPTION_LOG_BROWSE:
            if (const auto file = FileDialogBrowse(Sheet(), FileDialogMode::Save, FileDialogKind::Logs))
                SetText(IDC_OPTION_LOG_FILE, *file);
            break;
        }
    }

    bool OnApply() override { return OptionsPageApply(); }

    bool OptionsPageApply() {
        for (const OptionButton& button : kButtons) {
            if (Item(button.id))
                options_.*button.field = IsChecked(button.id) ? button.on : button.off.value_or(options_.*button.field);
        }
        if (page_ == OptionsPage::Transfer)
            options_.reserved3 = 0;
        if (page_ != OptionsPage::Logging)
            return true;

        const std::string logFile = Text(IDC_OPTION_LOG_FILE);
        if (logFile.empty())
            options_.logEnabled = options_.logAppend = 0;
        return CopyText(options_.logFile, logFile);
    }

    void OnHelp() override { ZWLHelp(kHelpOptions); }

    const OptionsPage page_;
    QovOptions& options_;
    const bool readOnly_;
};

int RunOptionsSheet(HWND parent) {
    const QovInitBlock init = InitBlock();
    if ((init.optionFlags & QOV_OPTIONS_ASK) && PostUserOptions(parent) != 0)
        return 0;

    // The pages work on a copy, so that Default is undone by Cancel like everything else.
    QovOptions edited = Options();
    const bool readOnly = init.optionFlags & QOV_OPTIONS_READ_ONLY;
    OptionsPageProc transfer(OptionsPage::Transfer, edited, readOnly);
    OptionsPageProc confirmation(OptionsPage::Confirmation, edited, readOnly);
    OptionsPageProc layout(OptionsPage::Layout, edited, readOnly);
    OptionsPageProc logging(OptionsPage::Logging, edited, readOnly);

    SheetLayout sheet{.caption = "File Manager - Options",
                      .owner = parent,
                      .pages = {&transfer, &confirmation, &layout},
                      .icon = IDI_OPTIONS_SHEET};
    if (!init.restrictedMode)
        sheet.pages.push_back(&logging);
    const int result = RunPropertySheet(sheet);
    if (result > 0 && !readOnly)
        Options() = edited;
    return result;
}

}  // namespace
}  // namespace qov

int QOV_CALL QovOptionsDialog(HWND parent) {
    return qov::Guarded(-1, [&] { return qov::RunOptionsSheet(parent); });
}
