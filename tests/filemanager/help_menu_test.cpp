/*
 * Starts the module again with one help file after another and checks that the Help Topics command
 * follows the latest, using a viewer that records what it is asked to show.
 */
#include <gmock/gmock.h>

#include "common/basics/fixed_text.h"
#include "engine/app/module_state.h"
#include "file_manager_fixture.h"
#include "filemanager/resource_ids.h"
#include "support/help_viewer.h"
#include "zwl/help.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The module is started once a process, and this suite has one of its own.
class HelpMenu : public FileManagerTest {
protected:
    // As an application that starts the module again with another help file.
    static void StartWithHelpFile(std::string_view file) {
        // Begins with InitBlock(), so that the help file is the one setting this changes.
        QovInitBlock block = InitBlock();
        ASSERT_TRUE(CopyText(block.helpFile, file));
        EXPECT_EQ(Ui().Call([&] { return QovInit(&block); }), QOV_INIT_OK);
    }

    std::vector<Shown> HelpTopics() {
        // Cleared first, so the result holds only what this one command showed.
        viewer_.shown.clear();
        Command(window, IDM_HELP_TOPICS);
        return Ui().Call([&] { return viewer_.shown; });
    }

    TempDir help_;
    RecordingViewer viewer_;
};

TEST_F(HelpMenu, HelpTopicsShowsTheLatestHelpFileAndIsGreyWithoutOne) {
    const std::string first = help_.Write("first.chm", "help"), second = help_.Write("second.chm", "help");
    host.emplace();
    // The last path is never written to disk: naming a help file is not enough to enable the
    // command.
    for (const std::string& file : {first, second, std::string(), help_ / "missing.chm"}) {
        StartWithHelpFile(file);
        OpenWindow(ParamsFor(host->Address()));
        WaitForBothFolders();
        const bool shows = file == first || file == second;
        EXPECT_EQ(MenuEnabled(IDM_HELP_TOPICS), shows) << file;
        if (shows)
            EXPECT_THAT(HelpTopics(), ElementsAre(Shown{file, HelpCommand::Topic, IDD_FILE_MANAGER}));
        else
            EXPECT_THAT(HelpTopics(), IsEmpty()) << file;
        // OpenWindow overwrites the handle, so each round has to close its own window.
        CloseWindow();
    }
}

}  // namespace
}  // namespace qov::test
