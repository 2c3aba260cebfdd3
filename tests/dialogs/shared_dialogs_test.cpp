#include <gmock/gmock.h>
#include <shlobj.h>
// The ids in the system's file chooser.
#include <dlgs.h>

#include "dialogs/debug_window.h"
#include "dialogs/file_chooser.h"
#include "dialogs/item_helpers.h"
#include "dialogs/message_dialog.h"
#include "dialogs/resource_ids.h"
#include "qov/window.h"
#include "support/files.h"
#include "support/window_kit.h"

namespace qov::test {
namespace {

using testing::ElementsAre;

TEST(SharedDialogs, MessageDialogShowsItsTextAndNumbersTheirSeparators) {
    UiThread ui;
    auto code = ui.Start([] { return ShowMessageDialog(nullptr, "R&D is full.", MessageCaption::SecurityServer); });
    const HWND window = WaitForWindow("Halvo Security Server");
    EXPECT_EQ(TextOf(window, IDC_MESSAGE_TEXT), "R&D is full.");
    SaveScreenshot(window, "message_dialog");

    SetItemNumber64(window, IDC_MESSAGE_TEXT, uint64_t{1} << 32);
    EXPECT_EQ(TextOf(window, IDC_MESSAGE_TEXT), "4,294,967,296");
    PressKey(window, ZWL_IDOK, VK_ESCAPE);
    EXPECT_EQ(code.get(), ZWL_IDCANCEL);
}

TEST(SharedDialogs, DebugWindowStaysHiddenAndCollectsLines) {
    UiThread ui;
    const HWND window = ui.Call([] { return OpenDebugWindow(nullptr); });
    Settle(window);
    ui.Call([] { DebugPrintf("line %d", 1); });
    EXPECT_THAT(BoxEntries(window, IDC_DEBUG_LINES), ElementsAre(testing::StartsWith("ZWL Alloc : "), "line 1"));
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST(SharedDialogs, FileChooserOffersTheKindsFiltersAndAddsItsExtension) {
    const TempDir temp;
    UiThread ui;
    auto choice = ui.Start(
        [&] { return FileDialogBrowse(nullptr, FileDialogMode::Save, FileDialogKind::Scripts, temp / "night"); });
    const HWND chooser = WaitForWindow("Save As");
    EXPECT_THAT(BoxEntries(chooser, cmb1), ElementsAre("Halvo Script Files (*.kjs)", "All Files (*.*)"));
    Click(chooser, IDOK);
    EXPECT_EQ(choice.get(), temp / "night.kjs");

    choice = ui.Start([] { return FileDialogBrowse(nullptr, FileDialogMode::OpenExisting, FileDialogKind::Programs); });
    Click(WaitForWindow("Open"), IDCANCEL);
    EXPECT_EQ(choice.get(), std::nullopt);
}

TEST(SharedDialogs, FolderChooserAnswersWithAMask) {
    UiThread ui;
    auto choice = ui.Start([] { return FileDialogBrowse(nullptr, FileDialogMode::Folder, FileDialogKind::AllFiles); });
    const HWND chooser = WaitForWindow("Browse for Folder");
    SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>("C:\\windows"));
    Click(chooser, IDOK);
    EXPECT_EQ(choice.get(), "C:\\windows\\*.*");
}

}  // namespace
}  // namespace qov::test
