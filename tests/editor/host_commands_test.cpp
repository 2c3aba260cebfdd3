#include <gtest/gtest.h>

#include "editor/resource_ids.h"
#include "script_text.h"
#include "support/files.h"
#include "support/process.h"
#include "support/window_kit.h"

namespace qov::test {
namespace {

// These windows belong to another process.
HWND WaitForHostWindow(const std::string& caption) {
    HWND window = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window = FindWindowA(nullptr, caption.c_str())); })) << caption;
    return window;
}

// Presses Run in an editor that has opened its script, and gives the message that the run ends with.
std::string RunInEditor(HWND editor) {
    const auto messages = [&] { return BoxEntries(editor, IDC_EDITOR_MESSAGES); };
    EXPECT_TRUE(WaitUntil([&] { return messages() == Lines{"Complete with 0 errors"}; }));
    PostMessageA(editor, WM_COMMAND, IDC_EDITOR_RUN, 0);
    EXPECT_TRUE(WaitUntil([&] { return messages().size() == 2; }));
    return messages().empty() ? std::string() : messages().back();
}

// The scripts below copy a.txt to b.txt and still fail, with 15.
void ExpectCopiedAndFailed(const std::string& ended, const TempDir& folder) {
    EXPECT_TRUE(ended.starts_with("Script Error 15 :")) << ended;
    EXPECT_EQ(folder.Read("b.txt"), "payload");
}

TEST(HostWindows, OptionsAreKeptBetweenRuns) {
    const auto flipOneWay = [] {
        ChildProcess host(QovHostPath(), "options");
        const HWND sheet = WaitForHostWindow("File Manager - Options");
        const HWND box = Control(sheet, IDC_OPTION_ONE_WAY);
        const LRESULT before = SendMessageA(box, BM_GETCHECK, 0, 0);
        SendMessageA(box, BM_SETCHECK, !before, 0);
        PropSheet_PressButton(sheet, PSBTN_OK);
        EXPECT_EQ(host.Wait(), 0u) << host.Output();
        return before;
    };
    EXPECT_EQ(flipOneWay(), BST_UNCHECKED);
    EXPECT_EQ(flipOneWay(), BST_CHECKED);
}

TEST(HostWindows, EditAndLogOpenTheirFileAndEndWithTheirWindow) {
    const TempDir folder;
    folder.Write("a.kjs", "Script\r\nWAIT 1:0:0\r\nScriptEnd\r\n");
    ChildProcess edit(QovHostPath(), "edit a.kjs", {}, folder.Path());
    const HWND editor = WaitForHostWindow("Script");
    EXPECT_TRUE(WaitUntil([&] { return SendDlgItemMessageA(editor, IDC_EDITOR_TREE, TVM_GETCOUNT, 0, 0) == 3; }));
    PostMessageA(editor, WM_CLOSE, 0, 0);
    EXPECT_EQ(edit.Wait(), 0u) << edit.Output();

    const std::string log = folder.Write("a.log", "20240305,14:07,    0,       100,LOG VER   ,\r\n");
    ChildProcess viewer(QovHostPath(), "log a.log", {}, folder.Path());
    PostMessageA(WaitForHostWindow("QOV Log Viewer - " + log), WM_CLOSE, 0, 0);
    EXPECT_EQ(viewer.Wait(), 0u) << viewer.Output();
}

TEST(HostWindows, TheEditorRunsABlockForEveryHostOfARangeThatAnswers) {
    const TempDir folder;
    const HostProcess first("read,write", "127.0.0.2:0");
    const std::string port = std::to_string(first.Port());
    // Its refusal to be written to shows that its turn came.
    const HostProcess last("read", "127.0.0.4:" + port);
    const std::string copy = "COPY \"" + folder.Write("a.txt", "payload") + "\" \"" + folder / "b.txt" + '"';
    folder.Write("a.kjs", Joined({"Script", "SET OnComError=NextHost",
                                  "CONNECT /Mode=CommProfile /Profile=TCP /Name=127.0.0.2:" + port + "-127.0.0.4", copy,
                                  "ConnectEnd", "ScriptEnd"}));

    ChildProcess edit(QovHostPath(), "edit a.kjs", {}, folder.Path());
    const HWND editor = WaitForHostWindow("Script");
    ExpectCopiedAndFailed(RunInEditor(editor), folder);
}

// A statement that fails is passed over under OnError=NextFile, but the run has still not succeeded.
TEST(HostWindows, TheEditorAndTheScriptCommandAgreeOnARunThatWentOnPastAFailure) {
    const TempDir folder;
    const HostProcess host("read,write");
    folder.Write("a.kjs", Joined({"Script", "SET OnComError=NextHost", "SET OnError=NextFile",
                                  "CONNECT /Mode=CommProfile /Profile=TCP /Name=" + host.Address(),
                                  "RUN \"cmd.exe /c echo ran> " + folder / "ran.txt" + '"',
                                  "COPY \"" + folder.Write("a.txt", "payload") + "\" \"" + folder / "b.txt" + '"',
                                  "ConnectEnd", "ScriptEnd"}));

    ChildProcess edit(QovHostPath(), "edit a.kjs", {}, folder.Path());
    const HWND editor = WaitForHostWindow("Script");
    ExpectCopiedAndFailed(RunInEditor(editor), folder);
    EXPECT_FALSE(folder.Has("ran.txt"));
    PostMessageA(editor, WM_CLOSE, 0, 0);
    EXPECT_EQ(edit.Wait(), 0u) << edit.Output();

    ChildProcess script(QovHostPath(), "script a.kjs", {}, folder.Path());
    EXPECT_EQ(script.Wait(), 15u) << script.Output();
}

}  // namespace
}  // namespace qov::test
