// The modal question about a file that exists already, or that cannot be read or written.
#pragma once

#include <optional>
#include <string>

#include "engine/wire/fields.h"
#include "zwl/dialog.h"

namespace qov {

struct FileQuestion {
    ResultBlock result;
    std::optional<FileDetails> existing;  // when the peer tells

    bool AsksToOverwrite() const {
        return result.status >= QovResult::FileExists && result.status <= QovResult::SystemFile;
    }
};

class ScriptOverwriteDlgProc : public Dialog {
public:
    enum class Choice { CancelTransfer, Skip, Proceed, NewRules };

    ScriptOverwriteDlgProc(const FileQuestion& question, std::string file, JobFlags rules);

    // A prompt that is closed from outside, or cannot be shown, cancels the transfer.
    Choice Ask(HWND owner);

    // The skip and overwrite rules, as "Advanced..." left them.
    JobFlags Rules() const { return rules_; }

private:
    void OnInit() override;
    void OnOk() override {}
    void OnCommand(int id) override;
    void ShowDetails(const FileDetails& details);

    FileQuestion question_;
    std::string file_;
    JobFlags rules_;
};

}  // namespace qov
