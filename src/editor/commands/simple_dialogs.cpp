#include "editor/commands/simple_dialogs.h"

#include "dialogs/file_chooser.h"
#include "dialogs/item_helpers.h"
#include "editor/commands/command_dialog.h"
#include "editor/resource_ids.h"
#include "editor/statements/simple_forms.h"
#include "editor/statements/statement_text.h"
#include "script/language/cmd_tokenizer.h"
#include "zwl/items.h"

namespace qov {
namespace {

class ScriptRunDlgProc : public CommandDialog {
public:
    explicit ScriptRunDlgProc(RunForm form) : CommandDialog(IDD_RUN_STEP), form_(std::move(form)) {}

private:
    void OnInit() override {
        for (const RunTimeout& timeout : kRunTimeouts)
            ComboAddString(Window(), IDC_RUN_TIMEOUT, timeout.label);
        ComboSetCurSel(Window(), IDC_RUN_TIMEOUT, static_cast<int>(form_.timeoutRow));
        Enable(IDC_RUN_BROWSE, form_.canBrowse);
        LimitText(IDC_RUN_PROGRAM, kMaxTokenLength);
        SetText(IDC_RUN_PROGRAM, form_.program);
    }

    void OnCommand(int id) override {
        if (id != IDC_RUN_BROWSE)
            return;
        if (const auto file = FileDialogBrowse(Window(), FileDialogMode::OpenExisting, FileDialogKind::Programs))
            SetText(IDC_RUN_PROGRAM, *file);
    }

    void OnOk() override {
        form_.program = Text(IDC_RUN_PROGRAM);
        if (const int row = ComboGetCurSel(Window(), IDC_RUN_TIMEOUT); row != CB_ERR)
            form_.timeoutRow = static_cast<size_t>(row);
        ConfirmOrRefuse(BuildRunStatement(form_), IDC_RUN_PROGRAM);
    }

    RunForm form_;
};

class ScriptDeleteDlgProc : public CommandDialog {
public:
    explicit ScriptDeleteDlgProc(DeleteForm form) : CommandDialog(IDD_DELETE_STEP), form_(std::move(form)) {}

private:
    void OnInit() override {
        FillSideBox(*this, IDC_DEL_SIDE, form_.onGuest);
        LimitText(IDC_DEL_PATH, kMaxTokenLength);
        SetText(IDC_DEL_PATH, form_.path);
        SetChecked(IDC_DEL_SUBFOLDERS, form_.subfolders);
        SetChecked(IDC_DEL_HIDDEN, form_.hidden);
        SetChecked(IDC_DEL_READ_ONLY, form_.readOnly);
    }

    void OnOk() override {
        form_ = {.path = Text(IDC_DEL_PATH),
                 .onGuest = ComboGetCurSel(Window(), IDC_DEL_SIDE) == kGuestRow,
                 .subfolders = IsChecked(IDC_DEL_SUBFOLDERS),
                 .hidden = IsChecked(IDC_DEL_HIDDEN),
                 .readOnly = IsChecked(IDC_DEL_READ_ONLY)};
        ConfirmOrRefuse(BuildDeleteStatement(form_), IDC_DEL_PATH);
    }

    DeleteForm form_;
};

class ScriptInventoryDlgProc : public CommandDialog {
public:
    explicit ScriptInventoryDlgProc(InventoryForm form) : CommandDialog(IDD_INVENTORY), form_(std::move(form)) {}

private:
    int FirstStepListed() const {
        return static_cast<int>(form_.isNew ? InventoryStep::OneStep : InventoryStep::Generate);
    }

    void OnInit() override {
        const char* const names[] = {"One Step", "Generate", "Retrieve", "Complete"};
        for (const char* name : std::span(names).subspan(static_cast<size_t>(FirstStepListed())))
            ComboAddString(Window(), IDC_INVENTORY_STEP, name);
        if (form_.step)
            ComboSetCurSel(Window(), IDC_INVENTORY_STEP, static_cast<int>(*form_.step) - FirstStepListed());
        LimitText(IDC_INVENTORY_PATH, kMaxTokenLength);
        SetText(IDC_INVENTORY_PATH, form_.path);
        TakeStep();
    }

    void OnCommand(int id) override {
        if (id == IDC_INVENTORY_STEP)
            TakeStep();
    }

    void TakeStep() {
        form_.step.reset();
        if (const int row = ComboGetCurSel(Window(), IDC_INVENTORY_STEP); row != CB_ERR)
            form_.step = static_cast<InventoryStep>(FirstStepListed() + row);
        Enable(IDC_INVENTORY_PATH_LABEL, form_.step == InventoryStep::Complete);
        Enable(IDC_INVENTORY_PATH, form_.step == InventoryStep::Complete);
    }

    void OnOk() override {
        TakeStep();
        form_.path = Text(IDC_INVENTORY_PATH);
        ConfirmOrRefuse(BuildInventoryStatement(form_), form_.step ? IDC_INVENTORY_PATH : IDC_INVENTORY_STEP);
    }

    InventoryForm form_;
};

class ScriptMessageDlgProc : public CommandDialog {
public:
    explicit ScriptMessageDlgProc(MessageForm form) : CommandDialog(IDD_SEND_MESSAGE), form_(std::move(form)) {}

private:
    bool OneStepChosen() const { return form_.oneStep && ComboGetCurSel(Window(), IDC_MESSAGE_STEP) == 0; }

    void OnInit() override {
        if (form_.oneStep)
            ComboAddString(Window(), IDC_MESSAGE_STEP, "One Step");
        ComboAddString(Window(), IDC_MESSAGE_STEP, "Display Message");
        ComboSetCurSel(Window(), IDC_MESSAGE_STEP, 0);
        if (!form_.oneStep)
            WidenOverBrowse();
        LimitText(IDC_MESSAGE_PATH, kMaxTokenLength);
        SetText(IDC_MESSAGE_PATH, form_.path);
    }

    // A message that is already on the Host is not browsed for, and its path takes the button's place.
    void WidenOverBrowse() const {
        const ZWLRect browse = ZWLGetItemRect(Window(), IDC_MESSAGE_BROWSE);
        ZWLRect path = ZWLGetItemRect(Window(), IDC_MESSAGE_PATH);
        path.width = browse.x + browse.width - path.x;
        ZWLSetItemRect(Window(), IDC_MESSAGE_PATH, path);
        Show(IDC_MESSAGE_BROWSE, false);
    }

    void OnCommand(int id) override {
        if (id == IDC_MESSAGE_STEP) {
            Enable(IDC_MESSAGE_BROWSE, OneStepChosen());
        } else if (id == IDC_MESSAGE_BROWSE) {
            if (const auto file = FileDialogBrowse(Window(), FileDialogMode::Open, FileDialogKind::Text))
                SetText(IDC_MESSAGE_PATH, *file);
        }
    }

    void OnOk() override {
        ConfirmOrRefuse(BuildMessageStatement({Text(IDC_MESSAGE_PATH), OneStepChosen()}), IDC_MESSAGE_PATH);
    }

    const MessageForm form_;
};

}  // namespace

std::optional<std::string> EditRunStep(HWND editor, const CmdLine& statement, const CmdLine& globals) {
    return ScriptRunDlgProc(ReadRunForm(statement, globals)).Ask(editor);
}

std::optional<std::string> EditDeleteStep(HWND editor, const CmdLine& statement) {
    return ScriptDeleteDlgProc(ReadDeleteForm(statement)).Ask(editor);
}

std::optional<std::string> EditInventoryStep(HWND editor, const CmdLine& statement) {
    return ScriptInventoryDlgProc(ReadInventoryForm(statement)).Ask(editor);
}

std::optional<std::string> EditMessageStep(HWND editor, const CmdLine& statement) {
    return ScriptMessageDlgProc(ReadMessageForm(statement)).Ask(editor);
}

}  // namespace qov
