#include "filemanager/dialogs/delete_question.h"

#include <cinttypes>

#include "common/basics/strings.h"
#include "engine/app/options.h"
#include "engine/util/path.h"
#include "filemanager/dialogs/item_text.h"
#include "filemanager/dialogs/resource_ids.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

constexpr size_t kShownPathLength = 90;

// A rule lets a kind of item go unasked. Its option and its check box say the opposite: ask first.
struct Rule {
    DeleteFlag flag;
    QovResult reason;
    const char* question;
    uint8_t QovOptions::*option;
    int checkBox;
};

constexpr Rule kRules[] = {
    {DeleteFlag::FullFolders, QovResult::FolderNotEmpty, "Delete folder :", &QovOptions::confirmDeleteFolders,
     IDC_DELETE_ASK_FOLDERS},
    {DeleteFlag::Files, QovResult::FileExists, "Delete file :", &QovOptions::confirmOverwrite, IDC_DELETE_ASK_FILES},
    {DeleteFlag::ReadOnlyFiles, QovResult::ReadOnlyFile, "Delete read-only file :", &QovOptions::confirmReadOnly,
     IDC_DELETE_ASK_READ_ONLY},
    {DeleteFlag::HiddenFiles, QovResult::HiddenFile, "Delete Hidden file :", &QovOptions::confirmHidden,
     IDC_DELETE_ASK_HIDDEN},
    {DeleteFlag::SystemFiles, QovResult::SystemFile, "Delete System file :", &QovOptions::confirmSystem,
     IDC_DELETE_ASK_SYSTEM},
};

// Null for a failure.
const Rule* RuleBehind(QovResult reason) {
    const auto found = std::ranges::find(kRules, reason, &Rule::reason);
    return found != std::end(kRules) ? found : nullptr;
}

class DeleteAdvancedDlgProc final : public Dialog {
public:
    explicit DeleteAdvancedDlgProc(DeleteFlags& rules) : Dialog(IDD_DELETE_ADVANCED), rules_(rules) {}

private:
    void OnInit() override {
        for (const Rule& rule : kRules)
            SetChecked(rule.checkBox, !rules_.has(rule.flag));
    }

    void OnOk() override {
        for (const Rule& rule : kRules)
            rules_.set(rule.flag, !IsChecked(rule.checkBox));
        End(ZWL_IDOK);
    }

    DeleteFlags& rules_;
};

class DeleteConfirmDlgProc final : public Dialog {
public:
    DeleteConfirmDlgProc(const DeleteQuestion& question, DeleteFlags& rules)
        : Dialog(question.file ? IDD_DELETE_FILE_QUESTION : IDD_DELETE_QUESTION, IDD_DELETE_QUESTION),
          question_(question),
          rules_(rules) {}

private:
    void OnInit() override {
        const Rule* rule = RuleBehind(question_.reason);
        const std::string reason =
            rule ? rule->question : Format("Error %" PRIu32 ". Can not delete file :", ToCode(question_.reason));
        const std::string name = QovPathShorten(question_.path, kShownPathLength);
        if (!rule)
            SetText(IDC_DELETE_AGREE, "Retry");
        if (!question_.file)
            return SetText(IDC_DELETE_REASON, reason + ' ' + name);

        SetText(IDC_DELETE_REASON, reason);
        SetText(IDC_DELETE_NAME, name);
        SetText(IDC_DELETE_SIZE, FileSizeText(question_.file->size));
        ShowFileDates(Window(), {IDC_DELETE_CREATED, IDC_DELETE_MODIFIED, IDC_DELETE_ACCESSED}, question_.file->dates);
    }

    void OnCommand(int id) override {
        if (id != IDC_DELETE_ADVANCED)
            return End(id);
        const DeleteFlags before = rules_;
        DeleteAdvancedDlgProc(rules_).RunModal(Window());
        if (rules_ != before)
            End(id);
    }

    const DeleteQuestion& question_;
    DeleteFlags& rules_;
};

}  // namespace

DeleteFlags DeleteRulesOfOptions() {
    DeleteFlags rules;
    for (const Rule& rule : kRules)
        rules.set(rule.flag, !(Options().*rule.option));
    return rules;
}

DeleteFlags AskDeleteQuestion(HWND owner, const DeleteQuestion& question, DeleteFlags& rules) {
    switch (DeleteConfirmDlgProc(question, rules).RunModal(owner)) {
    case IDC_DELETE_SKIP: return DeleteFlag::Skip;
    case IDC_DELETE_AGREE: return RuleBehind(question.reason) ? DeleteFlag::Delete : DeleteFlag::Retry;
    case IDC_DELETE_ADVANCED: return rules | DeleteFlag::NewRules;
    default: return DeleteFlag::Cancel;
    }
}

}  // namespace qov
