// qovhost browse, as a process of its own.
#include <windows.h>

#include <gmock/gmock.h>

#include "filemanager/resource_ids.h"
#include "support/files.h"
#include "support/process.h"
#include "support/window_kit.h"

namespace qov::test {
namespace {

class HostBrowse : public testing::Test {
protected:
    // Runs the file manager until both panes show the folders, lets `use` work in it, and closes it.
    void Browse(const std::string& options, const std::function<void(HWND)>& use) {
        ChildProcess guest(QovHostPath(), "browse " + host.Address() + options);
        const std::string caption = host.Address() + " - File Manager";
        HWND window = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (window = FindWindowA(nullptr, caption.c_str())) != nullptr; }));
        EXPECT_TRUE(WaitForText(window, IDC_LEFT_PATH, local / ""));
        EXPECT_TRUE(WaitForText(window, IDC_REMOTE_PATH, remote / ""));
        use(window);
        PostMessageA(window, WM_COMMAND, IDM_CLOSE, 0);
        EXPECT_EQ(guest.Wait(), 0u) << guest.Output();
    }

    TempDir local, remote;
    HostProcess host;
};

TEST_F(HostBrowse, NextRunHasTheSameFoldersAndOptions) {
    Browse(" --local " + local.Path() + " --remote " + remote.Path(),
           [](HWND window) { PostMessageA(window, WM_COMMAND, IDM_LIST, 0); });
    Browse("", [](HWND window) {
        EXPECT_EQ(GetWindowLongA(GetDlgItem(window, IDC_REMOTE_LIST), GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
    });
}

TEST_F(HostBrowse, SaysSoWhenNobodyAnswers) {
    host.Kill();
    host.Wait();
    const Outcome outcome = RunQovHost("browse " + host.Address());
    EXPECT_EQ(outcome.exitCode, 1u);
    EXPECT_THAT(outcome.output, testing::HasSubstr("cannot browse " + host.Address()));
}

}  // namespace
}  // namespace qov::test
