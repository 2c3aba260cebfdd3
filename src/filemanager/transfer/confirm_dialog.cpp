#include "filemanager/transfer/confirm_dialog.h"

#include "engine/app/options.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "engine/wire/fields.h"
#include "filemanager/resource_ids.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

constexpr size_t kShownSourceLength = 50;

const char* CaptionOf(TransferCommand command) {
    switch (command) {
    case TransferCommand::Copy: return "File Manager - Copy";
    case TransferCommand::Move: return "File Manager - Move";
    case TransferCommand::Sync: return "File Manager - Synchronization";
    default: return "File Manager - Clone";
    }
}

class BrowseConfirmDlgProc final : public Dialog {
public:
    BrowseConfirmDlgProc(TransferPlan& plan, const TransferMachines& machines, const OptionsEditor& editOptions)
        : Dialog(IDD_CONFIRM_TRANSFER), plan_(plan), machines_(machines), editOptions_(editOptions) {}

private:
    void OnInit() override {
        SetCaption(CaptionOf(plan_.command));
        for (const int label : {IDC_CONFIRM_SOURCE_LABEL, IDC_CONFIRM_TARGET_LABEL})
            SetText(label, plan_.IsSingleFile() ? "File :" : "Folder :");
        SetText(IDC_CONFIRM_SOURCE_COMPUTER, machines_.source);
        SetText(IDC_CONFIRM_TARGET_COMPUTER, machines_.target);
        SetText(IDC_CONFIRM_FOLDERS, std::to_string(plan_.folders));
        SetText(IDC_CONFIRM_FILES, std::to_string(plan_.files));
        SetChecked(IDC_CONFIRM_END_SESSION, Options().endSessionWhenFinished);
        SetChecked(IDC_CONFIRM_SUBFOLDERS, plan_.folders > 0 && Options().includeSubfolders);
        Enable(IDC_CONFIRM_SUBFOLDERS, plan_.folders > 0);
        LimitText(IDC_CONFIRM_TARGET, kFolderFieldSize);
        SetText(IDC_CONFIRM_TARGET, plan_.targetPath);
        OnEditChange(IDC_CONFIRM_TARGET);
    }

    void OnEditChange(int) override {
        const std::string typed = Text(IDC_CONFIRM_TARGET);
        TransferPlan preview{plan_.command, plan_.sourcePath};
        if (preview.IsWholeFolder())
            SetTypedTarget(preview, typed);
        SetText(IDC_CONFIRM_SOURCE, QovPathShorten(preview.sourcePath, kShownSourceLength));
        Enable(ZWL_IDOK, !QovStrTrim(typed).empty());
    }

    void OnCommand(int id) override {
        if (id == IDC_CONFIRM_OPTIONS)
            editOptions_(Window());
    }

    void OnOk() override {
        if (!IsEnabled(ZWL_IDOK))
            return;
        SetTypedTarget(plan_, Text(IDC_CONFIRM_TARGET));
        plan_.includeSubfolders = IsChecked(IDC_CONFIRM_SUBFOLDERS);
        plan_.endSession = IsChecked(IDC_CONFIRM_END_SESSION);
        End(ZWL_IDOK);
    }

    TransferPlan& plan_;
    const TransferMachines& machines_;
    const OptionsEditor& editOptions_;
};

}  // namespace

bool ConfirmTransfer(HWND owner, TransferPlan& plan, const TransferMachines& machines,
                     const OptionsEditor& editOptions) {
    return BrowseConfirmDlgProc(plan, machines, editOptions).RunModal(owner) == ZWL_IDOK;
}

}  // namespace qov
