#include "editor/commands/command_sheet.h"

#include "common/basics/strings.h"
#include "dialogs/file_chooser.h"
#include "dialogs/item_helpers.h"
#include "editor/commands/command_dialog.h"
#include "editor/commands/date_fields.h"
#include "editor/resource_ids.h"
#include "editor/statements/statement_text.h"
#include "engine/util/text.h"
#include "script/language/cmd_tokenizer.h"
#include "zwl/property_sheet.h"

namespace qov {
namespace {

constexpr uint32_t kHelpTransferCommand = 1021;
constexpr uint32_t kHelpGlobalSettings = 4519;

struct CheckBox {
    int id;
    bool TransferForm::*field;
};

// Of all the pages; each takes those that it has.
constexpr CheckBox kCheckBoxes[] = {
    {IDC_TRANSFER_DELTA, &TransferForm::delta},
    {IDC_TRANSFER_CRASH_RECOVERY, &TransferForm::crashRecovery},
    {IDC_COPY_NEWER, &TransferForm::onlyNewer},
    {IDC_COPY_SUBFOLDERS, &TransferForm::subfolders},
    {IDC_COPY_HIDDEN, &TransferForm::hidden},
    {IDC_COPY_IF_EXISTS, &TransferForm::onlyIfExists},
    {IDC_COPY_ONE_WAY, &TransferForm::oneWay},
    {IDC_OVERWRITE_EXISTING, &TransferForm::overwriteExisting},
    {IDC_OVERWRITE_SYSTEM, &TransferForm::overwriteSystem},
    {IDC_OVERWRITE_READ_ONLY, &TransferForm::overwriteReadOnly},
    {IDC_OVERWRITE_HIDDEN, &TransferForm::overwriteHidden},
    {IDC_ADVANCED_LOG, &TransferForm::log},
    {IDC_ADVANCED_LOG_APPEND, &TransferForm::logAppend},
    {IDC_ADVANCED_RESTART, &TransferForm::restartAtEnd},
    {IDC_ADVANCED_CLOSE_GUEST, &TransferForm::unloadGuest},
};

// A page of check boxes, and the base of those with more.
class ScriptCmdPageProc : public SheetPage {
public:
    ScriptCmdPageProc(int templateId, TransferForm& form) : SheetPage(templateId), form_(form) {}

protected:
    ScriptCmdPageProc(int templateId, uint32_t helpId, TransferForm& form)
        : SheetPage(templateId, helpId), form_(form) {}

    bool ForGlobalSettings() const { return form_.command == SCMD_GLOBAL; }

    void OnInit() final { ScriptCmdPageFill(); }

    virtual void ScriptCmdPageFill() {
        for (const CheckBox& box : kCheckBoxes) {
            if (Item(box.id))
                SetChecked(box.id, form_.*box.field);
        }
    }

    bool OnApply() override {
        for (const CheckBox& box : kCheckBoxes) {
            if (Item(box.id))
                form_.*box.field = IsChecked(box.id);
        }
        return true;
    }

    // For OnApply: brings this page to the front, at the field that is to blame.
    bool Refuse(int field) const {
        PropSheet_SetCurSelByID(Sheet(), TemplateId());
        RefuseField(*this, field);
        return false;
    }

    TransferForm& form_;
};

class GeneralPage : public ScriptCmdPageProc {
public:
    explicit GeneralPage(TransferForm& form)
        : ScriptCmdPageProc(IDD_COMMAND_GENERAL,
                            form.command == SCMD_GLOBAL ? kHelpGlobalSettings : kHelpTransferCommand, form) {}

private:
    struct PathRow {
        int edit;
        int browse;
        int folders;
        int files;
        std::string TransferForm::*path;
    };

    static constexpr PathRow kSource{IDC_GENERAL_SOURCE, IDC_GENERAL_SOURCE_BROWSE, IDC_GENERAL_SOURCE_FOLDERS,
                                     IDC_GENERAL_SOURCE_FILES, &TransferForm::source};
    static constexpr PathRow kTarget{IDC_GENERAL_TARGET, IDC_GENERAL_TARGET_BROWSE, IDC_GENERAL_TARGET_FOLDERS,
                                     IDC_GENERAL_TARGET_FILES, &TransferForm::target};

    bool FromGuest() const { return ComboGetCurSel(Window(), IDC_GENERAL_FROM) != kHostRow; }
    bool TakesFiles() const { return form_.command != SCMD_SYNC && form_.command != SCMD_CLONE; }

    void ScriptCmdPageFill() override {
        FillSideBox(*this, IDC_GENERAL_FROM, form_.fromGuest);
        for (const PathRow& row : {kSource, kTarget}) {
            LimitText(row.edit, kMaxTokenLength);
            SetText(row.edit, form_.*row.path);
            for (const int id : {row.edit, row.browse, row.folders, row.files})
                Show(id, !ForGlobalSettings());
        }
        ShowDirection();
    }

    // Only the Guest's side, which is this machine, can be browsed.
    void ShowDirection() const {
        SetText(IDC_GENERAL_TO, FromGuest() ? "Host" : "Guest");
        EnableBrowsing(kSource, FromGuest());
        EnableBrowsing(kTarget, !FromGuest());
    }

    void EnableBrowsing(const PathRow& row, bool enable) const {
        Enable(row.browse, enable);
        Enable(row.folders, enable);
        Enable(row.files, enable && TakesFiles());
    }

    void OnCommand(int id) override {
        if (id == IDC_GENERAL_FROM)
            ShowDirection();
        for (const PathRow& row : {kSource, kTarget}) {
            if (id != row.browse && id != row.folders && id != row.files)
                continue;
            const auto mode = id == row.folders || !TakesFiles() ? FileDialogMode::Folder : FileDialogMode::Open;
            if (const auto path = FileDialogBrowse(Sheet(), mode, FileDialogKind::AllFiles))
                SetText(row.edit, *path);
        }
    }

    bool OnApply() override {
        form_.fromGuest = FromGuest();
        if (ForGlobalSettings())
            return true;
        for (const PathRow& row : {kSource, kTarget}) {
            std::string& path = form_.*row.path;
            path = QovStrUnquote(Text(row.edit));
            if (path.empty() || !FitsInQuotes(path)) {
                ShowErrorBox(Sheet(), "No valid files selected.");
                return Refuse(row.edit);
            }
        }
        return true;
    }
};

class CopyPage : public ScriptCmdPageProc {
public:
    explicit CopyPage(TransferForm& form) : ScriptCmdPageProc(IDD_COMMAND_COPY, form) {}

private:
    static constexpr DateFields kDate{IDC_COPY_YEAR, IDC_COPY_MONTH, IDC_COPY_DAY};

    void ScriptCmdPageFill() override {
        ScriptCmdPageProc::ScriptCmdPageFill();
        ArrangeDateFields(*this, kDate);
        if (form_.onlyNewer)
            ShowDate(*this, kDate, form_.newerThan);
        EnableDate();
        Enable(IDC_COPY_ONE_WAY, form_.command == SCMD_SYNC);
        for (const int id : {IDC_COPY_NEWER, IDC_COPY_IF_EXISTS, IDC_COPY_HIDDEN})
            Enable(id, form_.command != SCMD_CLONE);
    }

    void EnableDate() const {
        for (const int id : {kDate.year, kDate.month, kDate.day})
            Enable(id, IsChecked(IDC_COPY_NEWER));
    }

    void OnCommand(int id) override {
        if (id == IDC_COPY_NEWER)
            EnableDate();
    }

    bool OnApply() override {
        ScriptCmdPageProc::OnApply();
        form_.newerThan = ReadDate(*this, kDate);
        if (!NewerThanInvalid(form_))
            return true;
        // Without its date the step would take every file.
        ShowErrorBox(Sheet(), "Invalid date");
        return Refuse(kDate.day);
    }
};

// A combo box that lists the error policies from Exit on, in their order.
struct PolicyBox {
    int id;
    ErrorPolicy TransferForm::*policy;
    bool offersNextFile;

    std::vector<ErrorPolicy> Rows() const {
        std::vector<ErrorPolicy> rows{ErrorPolicy::Exit, ErrorPolicy::NextHost};
        if (offersNextFile)
            rows.push_back(ErrorPolicy::NextFile);
        for (uint32_t retries = 0; retries < RetryCount(ErrorPolicy::RetryNineTimes); ++retries)
            rows.push_back(static_cast<ErrorPolicy>(static_cast<uint32_t>(ErrorPolicy::RetryOnce) + retries));
        return rows;
    }
};

std::string PolicyName(ErrorPolicy policy) {
    switch (policy) {
    case ErrorPolicy::Exit: return "Exit";
    case ErrorPolicy::NextHost: return "Next Host";
    case ErrorPolicy::NextFile: return "Next File";
    case ErrorPolicy::RetryOnce: return "Retry 1 time";
    default: return Format("Retry %u times", RetryCount(policy));
    }
}

class AdvancedPage : public ScriptCmdPageProc {
public:
    explicit AdvancedPage(TransferForm& form) : ScriptCmdPageProc(IDD_COMMAND_ADVANCED, form) {}

private:
    static constexpr PolicyBox kPolicyBoxes[] = {{IDC_ADVANCED_ON_COM_ERROR, &TransferForm::onComError, false},
                                                 {IDC_ADVANCED_ON_ERROR, &TransferForm::onError, true}};

    void ScriptCmdPageFill() override {
        ScriptCmdPageProc::ScriptCmdPageFill();
        for (const PolicyBox& box : kPolicyBoxes) {
            ErrorPolicy chosen = form_.*box.policy;
            if (chosen == ErrorPolicy::NextFile && !box.offersNextFile)
                chosen = ErrorPolicy::RetryOnce;
            for (const ErrorPolicy policy : box.Rows()) {
                if (const int row = ComboAddString(Window(), box.id, PolicyName(policy)); policy == chosen)
                    ComboSetCurSel(Window(), box.id, row);
            }
        }
        LimitText(IDC_ADVANCED_LOG_FILE, kMaxTokenLength);
        SetText(IDC_ADVANCED_LOG_FILE, form_.logFile);
        for (const int id : {IDC_ADVANCED_LOG, IDC_ADVANCED_RESTART, IDC_ADVANCED_CLOSE_GUEST})
            Enable(id, ForGlobalSettings());
        EnableLogFile();
    }

    void EnableLogFile() const {
        for (const int id : {IDC_ADVANCED_LOG_FILE, IDC_ADVANCED_LOG_BROWSE, IDC_ADVANCED_LOG_APPEND})
            Enable(id, IsChecked(IDC_ADVANCED_LOG));
    }

    void OnCommand(int id) override {
        if (id == IDC_ADVANCED_LOG) {
            EnableLogFile();
        } else if (id == IDC_ADVANCED_LOG_BROWSE) {
            if (const auto file = FileDialogBrowse(Sheet(), FileDialogMode::Open, FileDialogKind::Logs))
                SetText(IDC_ADVANCED_LOG_FILE, *file);
        }
    }

    bool OnApply() override {
        ScriptCmdPageProc::OnApply();
        for (const PolicyBox& box : kPolicyBoxes) {
            const int row = ComboGetCurSel(Window(), box.id);
            form_.*box.policy = row == CB_ERR ? ErrorPolicy::None : box.Rows()[static_cast<size_t>(row)];
        }
        form_.logFile = QovStrUnquote(Text(IDC_ADVANCED_LOG_FILE));
        return !form_.log || FitsInQuotes(form_.logFile) || Refuse(IDC_ADVANCED_LOG_FILE);
    }
};

const char* SheetCaption(ScriptCommandId command) {
    switch (command) {
    case SCMD_COPY: return "Copy dialog";
    case SCMD_MOVE: return "Move dialog";
    case SCMD_SYNC: return "Synchronize Command";
    case SCMD_CLONE: return "Clone Command";
    default: return "Global Settings";
    }
}

}  // namespace

std::optional<TransferForm> RunCommandSheet(HWND editor, TransferForm form) {
    GeneralPage general(form);
    ScriptCmdPageProc transfer(IDD_COMMAND_TRANSFER, form);
    CopyPage copy(form);
    ScriptCmdPageProc overwrite(IDD_COMMAND_OVERWRITE, form);
    AdvancedPage advanced(form);

    SheetLayout sheet{.caption = SheetCaption(form.command),
                      .owner = editor,
                      .pages = {&general, &transfer, &copy, &overwrite, &advanced},
                      .createAllPages = true};
    if (form.command == SCMD_GLOBAL)
        std::erase(sheet.pages, &copy);
    if (RunPropertySheet(sheet) <= 0)
        return std::nullopt;
    return form;
}

}  // namespace qov
