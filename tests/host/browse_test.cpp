// qovhost browse, as a process of its own.
#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>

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

// As a Unix shell gives it, under Wine.
std::string UnixPath(const std::string& path) {
    using Converter = char* (*)(const WCHAR*);
    const auto convert = reinterpret_cast<Converter>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return path;
    const std::wstring wide(path.begin(), path.end());
    char* const converted = convert(wide.c_str());
    std::string unix = converted ? converted : path;
    HeapFree(GetProcessHeap(), 0, converted);
    return unix;
}

TEST_F(HostBrowse, TakesUnixPathsForBothSides) {
    ASSERT_EQ(UnixPath(local.Path()).front(), '/');
    Browse(" --local " + UnixPath(local.Path()) + " --remote " + UnixPath(remote.Path()), [](HWND) {});
}

TEST_F(HostBrowse, RefusesAFolderThatIsNotThere) {
    const std::string file = local.Write("file.txt", "");
    const std::string kMistakes[] = {
        " --local " + local / "missing",
        " --local " + UnixPath(file),
        " --remote " + remote / "missing",
        " --remote " + UnixPath(remote / "missing"),
        " --remote " + file,
    };
    for (const std::string& options : kMistakes) {
        const Outcome outcome = RunQovHost("browse " + host.Address() + options);
        EXPECT_EQ(outcome.exitCode, 2u) << options;
        EXPECT_THAT(outcome.output, testing::HasSubstr(": no such folder")) << options;
        EXPECT_EQ(std::ranges::count(outcome.output, '\n'), 1) << outcome.output;
    }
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
