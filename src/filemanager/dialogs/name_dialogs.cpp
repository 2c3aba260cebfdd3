#include "filemanager/dialogs/name_dialogs.h"

#include <optional>
#include <utility>

#include "common/basics/strings.h"
#include "dialogs/message_dialog.h"
#include "engine/util/text.h"
#include "filemanager/dialogs/item_text.h"
#include "filemanager/dialogs/resource_ids.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

class PromptDialog : public Dialog {
public:
    PromptDialog(int templateId, std::string text) : Dialog(templateId), text_(std::move(text)) {}

    // Nothing when the user cancels.
    std::optional<std::string> Ask(HWND owner) {
        return RunModal(owner) == ZWL_IDOK ? std::optional(text_) : std::nullopt;
    }

protected:
    void OnOk() override {
        text_ = Text(IDC_PROMPT_TEXT);
        End(ZWL_IDOK);
    }

private:
    void OnInit() override {
        LimitText(IDC_PROMPT_TEXT, MAX_PATH);
        SetText(IDC_PROMPT_TEXT, text_);
    }

    std::string text_;
};

struct NewFolderDlgProc final : PromptDialog {
    NewFolderDlgProc() : PromptDialog(IDD_NEW_FOLDER, "") {}
};

struct RenameDlgProc final : PromptDialog {
    explicit RenameDlgProc(std::string oldName) : PromptDialog(IDD_RENAME, std::move(oldName)) {}
};

class SelectMaskDlgProc final : public PromptDialog {
public:
    using PromptDialog::PromptDialog;

private:
    void OnOk() override {
        if (!Text(IDC_PROMPT_TEXT).empty())
            return PromptDialog::OnOk();
        ShowMessageDialog(Window(), "Please specify valid mask.");
        Focus(IDC_PROMPT_TEXT);
    }
};

}  // namespace

void SelectByMask(HWND owner, PaneList& list, MaskEffect effect, std::string& mask) {
    const bool select = effect == MaskEffect::Select;
    const auto answer = SelectMaskDlgProc(select ? IDD_SELECT : IDD_DESELECT, mask).Ask(owner);
    if (!answer)
        return;
    mask = *answer;
    list.Select([&](const RowName& name, bool selected) {
        return QovNameFilterMatch(name.base, name.extension, mask) ? select : selected;
    });
}

void MakeNewFolder(HWND owner, BrowsePane& pane) {
    if (!pane.FolderIsOpen())
        return;
    const auto name = NewFolderDlgProc().Ask(owner);
    if (name && !pane.Client().BrowseReqMakeFolder({pane.Folder() + *name}))
        ShowErrorBox(owner, Format("Error %ld Can not make new folder", long{ERROR_FILENAME_EXCED_RANGE}));
}

void RenameFocusedRow(HWND owner, BrowsePane& pane) {
    const auto row = pane.List().Focused();
    const std::string oldName = row && !row->name.IsParent() ? DottedName(row->name) : "";
    const auto newName = RenameDlgProc(oldName).Ask(owner);
    if (newName && !oldName.empty() &&
        !pane.Client().BrowseReqRename({pane.Folder() + oldName, pane.Folder() + *newName}))
        ShowErrorBox(owner, Format("IO Error %ld", long{ERROR_FILENAME_EXCED_RANGE}));
}

}  // namespace qov
