#include "script/runtime/file_prompt.h"

#include "common/basics/strings.h"
#include "engine/files/file_time.h"
#include "engine/util/locale.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "script/resource_ids.h"

namespace qov {
namespace {

constexpr size_t kShownPathLength = 90;

std::string OverwriteQuestion(const char* adjective) {
    return Format("This %sfile already exists, would you like to overwrite it ?", adjective);
}

std::string QuestionText(QovResult status, DWORD error) {
    switch (status) {
    case QovResult::FileExists: return OverwriteQuestion("");
    case QovResult::ReadOnlyFile: return OverwriteQuestion("read-only ");
    case QovResult::HiddenFile: return OverwriteQuestion("hidden ");
    case QovResult::SystemFile: return OverwriteQuestion("system ");
    case QovResult::OpenReadError:
        return Format("Error %lu occurred while reading this file, retry operation ?", error);
    case QovResult::DiskFull: return Format("%s.", QovErrorFind(status).text);
    default:
        if (status == QovResult::OpenWriteError && (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_DATA))
            return QovErrorFind(QovResult::NoWriteRight).text;
        return Format("Error %lu occurred while writing this file, retry operation ?", error);
    }
}

std::string DateText(const QovDateTime& local) {
    return std::string(QovStrFirstWord(QovDateToText(local)));
}

// "Advanced": a ticked box sets a skip rule, and clears an overwrite rule.
class ScriptAdvancedDlgProc : public Dialog {
public:
    explicit ScriptAdvancedDlgProc(JobFlags initial) : Dialog(IDD_FILE_RULES), rules(initial) {}

    JobFlags rules;

private:
    struct Box {
        int id;
        JobFlag rule;
    };
    static constexpr Box kBoxes[] = {
        {IDC_SKIP_EXISTING, JobFlag::SkipExisting},
        {IDC_SKIP_READ_ONLY, JobFlag::SkipReadOnly},
        {IDC_SKIP_HIDDEN, JobFlag::SkipHidden},
        {IDC_SKIP_SYSTEM, JobFlag::SkipSystem},
        {IDC_SKIP_WRITE_ERROR, JobFlag::SkipWriteError},
        {IDC_SKIP_READ_ERROR, JobFlag::SkipReadError},
        {IDC_CONFIRM_EXISTING, JobFlag::OverwriteExisting},
        {IDC_CONFIRM_READ_ONLY, JobFlag::OverwriteReadOnly},
        {IDC_CONFIRM_HIDDEN, JobFlag::OverwriteHidden},
        {IDC_CONFIRM_SYSTEM, JobFlag::OverwriteSystem},
    };

    void OnInit() override {
        for (const Box& box : kBoxes)
            SetChecked(box.id, rules.has(box.rule) != kOverwriteAll.has(box.rule));
    }

    void OnOk() override {
        for (const Box& box : kBoxes)
            rules.set(box.rule, IsChecked(box.id) != kOverwriteAll.has(box.rule));
        End(ZWL_IDOK);
    }
};

}  // namespace

ScriptOverwriteDlgProc::ScriptOverwriteDlgProc(const FileQuestion& question, std::string file, JobFlags rules)
    : Dialog(question.existing && question.AsksToOverwrite() ? IDD_FILE_PROMPT_DETAILS : IDD_FILE_PROMPT,
             IDD_FILE_PROMPT),
      question_(question),
      file_(std::move(file)),
      rules_(rules) {}

ScriptOverwriteDlgProc::Choice ScriptOverwriteDlgProc::Ask(HWND owner) {
    switch (RunModal(owner)) {
    case IDC_PROMPT_SKIP: return Choice::Skip;
    case IDC_PROMPT_OVERWRITE: return Choice::Proceed;
    case IDC_PROMPT_ADVANCED: return Choice::NewRules;
    default: return Choice::CancelTransfer;
    }
}

void ScriptOverwriteDlgProc::OnInit() {
    SetText(IDC_PROMPT_FILE, QovPathShorten(file_, kShownPathLength));
    SetText(IDC_PROMPT_QUESTION, QuestionText(question_.result.status, question_.result.systemError));
    if (!question_.AsksToOverwrite())
        SetText(IDC_PROMPT_OVERWRITE, "&Retry");
    if (TemplateId() == IDD_FILE_PROMPT_DETAILS)
        ShowDetails(*question_.existing);
}

void ScriptOverwriteDlgProc::ShowDetails(const FileDetails& details) {
    const SizeText size = QovSizeToText(details.size);
    SetText(IDC_PROMPT_SIZE, Format("%s (%s bytes)", size.brief.c_str(), size.digits.c_str()));

    const QovDateTime modified = KJDateUtcToLocal(details.dates.write);
    SetText(IDC_PROMPT_MODIFIED, DateText(modified) + Format("  %.2d:%.2d", modified.hour, modified.minute));
    SetText(IDC_PROMPT_CREATED, DateText(KJDateUtcToLocal(details.dates.creation)));
    SetText(IDC_PROMPT_ACCESSED, DateText(KJDateUtcToLocal(details.dates.access)));
}

void ScriptOverwriteDlgProc::OnCommand(int id) {
    if (id == IDC_PROMPT_ADVANCED) {
        ScriptAdvancedDlgProc advanced(rules_);
        advanced.RunModal(Window());
        if (advanced.rules == rules_)
            return;
        rules_ = advanced.rules;
    }
    End(id);
}

}  // namespace qov
