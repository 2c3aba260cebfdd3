/*
 * Checks what a help request shows, by reading what the recording viewer was asked to open. Each
 * request runs on the window thread through HelpFor, which returns the records of that request
 * alone. The help file and the active dialog's context outlive a single call, so the steps build
 * on each other: a file is set, a window opened, a request made, and the window closed before its
 * object goes.
 */
#include "zwl/help.h"

#include "sample_dialog.h"
#include "support/files.h"
#include "support/help_viewer.h"
#include "zwl/property_sheet.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Page : SheetPage {
    Page() : SheetPage(IDD_PAGE) {}
};

// The help state is the process's, and this suite has a process of its own: no dialog has been active before.
class Help : public testing::Test {
protected:
    // What ZWLHelp(context) shows, on the window thread.
    std::vector<Shown> HelpFor(int context) {
        viewer_.shown.clear();
        ui_.Call([=] { ZWLHelp(context); });
        return viewer_.shown;
    }

    TempDir folder_;
    RecordingViewer viewer_;
    UiThread ui_;
};

TEST_F(Help, ShowsTheIndexATopicOrTheActiveDialogsContextOfTheLatestFile) {
    EXPECT_FALSE(ZWLSetHelpFile(folder_ / "missing.chm"));
    EXPECT_THAT(HelpFor(kHelpIndex), IsEmpty());
    EXPECT_FALSE(ZWLSetHelpFile(folder_.Path()));

    const std::string file = folder_.Write("qov.chm", "help");
    ASSERT_TRUE(ZWLSetHelpFile(file));
    // No dialog has been active yet, so the request falls back to the index with context 0. This
    // check has to come before a dialog opens.
    EXPECT_THAT(HelpFor(kHelpActiveDialog), ElementsAre(Shown{file, HelpCommand::Index, 0}));
    EXPECT_THAT(HelpFor(1040), ElementsAre(Shown{file, HelpCommand::Topic, 1040}));

    SampleDialog dialog;
    ui_.Call([&] { dialog.OpenModeless(nullptr); });
    const HWND window = WaitForWindow("Sample");
    EXPECT_TRUE(IsEnabled(window, ZWL_IDHELP));
    // The context is the dialog's own id, 9000 here.
    EXPECT_THAT(HelpFor(kHelpActiveDialog), ElementsAre(Shown{file, HelpCommand::Topic, IDD_SAMPLE}));
    EXPECT_THAT(HelpFor(kHelpIndex), ElementsAre(Shown{file, HelpCommand::Index, 0}));

    const std::string other = folder_.Write("other.chm", "help");
    ASSERT_TRUE(ZWLSetHelpFile(other));
    EXPECT_THAT(HelpFor(7), ElementsAre(Shown{other, HelpCommand::Topic, 7}));
    // A refused file also drops the one set before: context 7 showed a topic a moment ago and now
    // shows nothing.
    EXPECT_FALSE(ZWLSetHelpFile(""));
    EXPECT_THAT(HelpFor(7), IsEmpty());
    ui_.Call([&] { ZWLCloseDialog(window, 0); });
    // The dialog object is a local, so its window must be gone before the scope ends.
    EXPECT_TRUE(WaitUntilClosed(window));
}

TEST_F(Help, APagesContextGoesWithItsSheet) {
    const std::string file = folder_.Write("qov.chm", "help");
    ASSERT_TRUE(ZWLSetHelpFile(file));
    for (const int button : {IDOK, IDCANCEL}) {
        Page first, second;
        // Started rather than called, because the test has to click a button while the sheet is
        // still open.
        auto result = ui_.Start([&] { return RunPropertySheet({"Sheet", nullptr, {&first, &second}}); });
        const HWND sheet = WaitForWindow("Sheet");
        EXPECT_THAT(HelpFor(kHelpActiveDialog), ElementsAre(Shown{file, HelpCommand::Topic, IDD_PAGE})) << button;
        Click(sheet, button);
        // Waits for the sheet to return, so the pages outlive it and the next check sees the state
        // after closing.
        result.get();
        EXPECT_THAT(HelpFor(kHelpActiveDialog), ElementsAre(Shown{file, HelpCommand::Index, 0})) << button;
    }
}

}  // namespace
}  // namespace qov::test
