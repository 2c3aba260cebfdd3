#include <gtest/gtest.h>

#include "editor/resource_ids.h"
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

TEST(HostWindows, OptionsAreKeptBetweenRuns) {
    const auto flipOneWay = [] {
        ChildProcess host(QovHostPath(), "options");
        const HWND sheet = WaitForHostWindow("File Manager - Options");
        const HWND box = Control(sheet, IDC_OPTION_ONE_WAY);
        const LRESULT before = SendMessageA(box, BM_GETCHECK, 0, 0);
        SendMessageA(box, BM_SETCHECK, !before, 0);
        PropSheet_PressButton(sheet, PSBTN_OK);
        EXPECT_EQ(host.wait(), 0u) << host.output();
        return before;
    };
    EXPECT_EQ(flipOneWay(), BST_UNCHECKED);
    EXPECT_EQ(flipOneWay(), BST_CHECKED);
}

TEST(HostWindows, EditAndLogOpenTheirFileAndEndWithTheirWindow) {
    const TempDir folder;
    folder.write("a.kjs", "Script\r\nWAIT 1:0:0\r\nScriptEnd\r\n");
    ChildProcess edit(QovHostPath(), "edit a.kjs", {}, folder.path());
    const HWND editor = WaitForHostWindow("Script");
    EXPECT_TRUE(WaitUntil([&] { return SendDlgItemMessageA(editor, IDC_EDITOR_TREE, TVM_GETCOUNT, 0, 0) == 3; }));
    PostMessageA(editor, WM_CLOSE, 0, 0);
    EXPECT_EQ(edit.wait(), 0u) << edit.output();

    const std::string log = folder.write("a.log", "20240305,14:07,    0,       100,LOG VER   ,\r\n");
    ChildProcess viewer(QovHostPath(), "log a.log", {}, folder.path());
    PostMessageA(WaitForHostWindow("QOV Log Viewer - " + log), WM_CLOSE, 0, 0);
    EXPECT_EQ(viewer.wait(), 0u) << viewer.output();
}

}  // namespace
}  // namespace qov::test
