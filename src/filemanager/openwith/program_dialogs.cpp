#include "filemanager/openwith/program_dialogs.h"

#include <utility>
#include <vector>

#include "common/basics/strings.h"
#include "dialogs/file_chooser.h"
#include "filemanager/openwith/programs.h"
#include "filemanager/openwith/resource_ids.h"
#include "filemanager/resource_ids.h"
#include "zwl/dialog.h"
#include "zwl/list_box.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr int kDescriptionCharacters = 130;

class OpenWithDlgProc final : public Dialog {
public:
    OpenWithDlgProc() : Dialog(IDD_OPEN_WITH) {}

    const std::optional<std::string>& Chosen() const { return chosen_; }

private:
    void OnInit() override {
        const ZWLWaitCursor wait;
        programs_ = FindPrograms();
        const UniqueIcon plainIcon = ZWLLoadSmallIcon(IDI_ROW_PROGRAM_SMALL);
        std::vector<HICON> icons;
        for (const RegisteredProgram& program : programs_)
            icons.push_back(program.smallIcon ? program.smallIcon.get() : plainIcon.get());

        List().SetColumns({.widths = {kDescriptionCharacters * zwlSysInfo.charWidth}});
        List().SetIcons(icons);
        for (const RegisteredProgram& program : programs_)
            List().Insert(ZWLBoxItem{List().Count(), {program.description}});
    }

    void OnOk() override {
        if (const auto index = static_cast<size_t>(List().GetSel()); index < programs_.size())
            chosen_ = programs_[index].command;
        End(ZWL_IDOK);
    }

    void OnDoubleClick(int, int) override { OnOk(); }

    void OnCommand(int id) override {
        if (id != IDC_OPEN_WITH_OTHER)
            return;
        if (const auto program = FileDialogBrowse(Window(), FileDialogMode::OpenExisting, FileDialogKind::Programs)) {
            // Without quotes, the words of a path with blanks would each be tried as a program first.
            chosen_ = '"' + *program + '"';
            End(ZWL_IDOK);
        }
    }

    ZWLListBox List() const { return {Window(), IDC_OPEN_WITH_PROGRAMS}; }

    std::vector<RegisteredProgram> programs_;
    std::optional<std::string> chosen_;
};

std::string SystemErrorText(DWORD error) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    const std::string_view line = text;
    return std::string(line.substr(0, line.find_last_not_of("\r\n") + 1));
}

class OpenWithErrorDlgProc final : public Dialog {
public:
    OpenWithErrorDlgProc(std::string_view commandLine, DWORD error)
        : Dialog(IDD_OPEN_WITH_ERROR), commandLine_(commandLine), error_(error) {}

private:
    void OnInit() override {
        SetText(IDC_OPEN_WITH_COMMAND, "Command : " + commandLine_);
        SetText(IDC_OPEN_WITH_REASON, Format("System Error : (%lu) %s", error_, SystemErrorText(error_).c_str()));
    }

    std::string commandLine_;
    DWORD error_;
};

}  // namespace

std::optional<std::string> ChooseProgram(HWND owner) {
    OpenWithDlgProc dialog;
    dialog.RunModal(owner);
    return dialog.Chosen();
}

void ShowStartFailure(HWND owner, std::string_view commandLine, DWORD error) {
    OpenWithErrorDlgProc(commandLine, error).RunModal(owner);
}

}  // namespace qov
