// Select, New Folder, Rename, Delete, Properties and Drive Information, each checked on the disk and in the panes.

#include "common/basics/fixed_text.h"
#include "dialogs/resource_ids.h"
#include "engine/log/log_record.h"
#include "engine/util/locale.h"
#include "file_manager_fixture.h"
#include "filemanager/dialogs/item_text.h"
#include "filemanager/dialogs/resource_ids.h"
#include "filemanager/resource_ids.h"
#include "script/runtime/log_file.h"
#include "zwl/items.h"

namespace qov::test {
namespace {

using enum PaneId;

// Every question of a delete run bears this caption, so a test has to see one closed before it
// waits for the next.
constexpr char kQuestion[] = "File Manager - Delete";
constexpr char kNoWriteRight[] = "User does not have write rights";

// Adds the steps that dialog tests share. A command opens a dialog, which is found by its caption,
// filled in and ended with a button; the outcome is then compared on the disk, through the remote
// and local folders, and in the rows of the panes. Dialogs over dialogs are ended from the
// innermost outwards, because an owner is disabled while its modal dialog is up.
class FileDialogs : public FileManagerTest {
protected:
    // Relies on Command returning while the dialog is still open; otherwise nothing would be left
    // to wait for.
    HWND OpenDialog(int command, std::string_view caption) {
        Command(window, command);
        return WaitForWindow(caption);
    }

    // Waits until the dialog is really gone, so that the next search for the same caption cannot
    // find the old one.
    void End(HWND dialog, int button) {
        Click(dialog, button);
        EXPECT_TRUE(WaitUntilClosed(dialog));
    }

    // Returns the text that the dialog offered.
    std::string Prompt(int command, const std::string& caption, std::string_view answer) {
        const HWND dialog = OpenDialog(command, caption);
        // Has to be read before Type replaces it with the answer.
        const std::string offered = TextOf(dialog, IDC_PROMPT_TEXT);
        SaveScreenshot(dialog, "prompt " + caption);
        Type(dialog, IDC_PROMPT_TEXT, answer);
        End(dialog, ZWL_IDOK);
        return offered;
    }

    // The main window is disabled as long as a modal dialog is up, so its being enabled shows that
    // the whole chain has finished, including dialogs that the test never looked up.
    bool DialogsHaveEnded() {
        return WaitUntil([&] { return IsWindowEnabled(window) != FALSE; });
    }

    // The attribute is set after writing, as a read-only file could not be written. The content
    // "guarded" is 7 bytes long, which the delete question shows later.
    void WriteReadOnly(std::string_view name) {
        ASSERT_TRUE(SetFileAttributesA(remote.Write(name, "guarded").c_str(), FILE_ATTRIBUTE_READONLY));
    }

    bool IsReadOnly(std::string_view name) {
        return GetFileAttributesA((remote / name).c_str()) & FILE_ATTRIBUTE_READONLY;
    }
};

TEST_F(FileDialogs, SelectsAndDeselectsByARememberedMask) {
    for (const char* name : {"a.txt", "ab.txt", "b.log"})
        remote.Write(name, "x");
    Open();
    Select(Remote, {"b.log"});

    // Case does not matter in a mask, and the mask adds to the selection: a.txt and ab.txt join
    // b.log, giving 3 files of 1 byte.
    EXPECT_EQ(Prompt(IDM_SELECT_BY, "Select", "*.TXT"), "*.*");
    EXPECT_TRUE(Reads(window, IDC_REMOTE_STATUS, "3 bytes in 3 selected file(s)"));
    // Select and Deselect share the remembered mask. "?.*" takes names with one character before
    // the dot, so a.txt and b.log drop out and ab.txt stays.
    EXPECT_EQ(Prompt(IDM_DESELECT_BY, "Deselect", "?.*"), "*.TXT");
    EXPECT_TRUE(WaitUntil([&] { return Selection(Remote) == Names{"ab.txt"}; }));

    // An empty mask is refused with a message, and the prompt stays open under it. Hence two
    // dialogs to end, and a selection that has not changed.
    const HWND dialog = OpenDialog(IDM_SELECT_BY, "Select");
    Type(dialog, IDC_PROMPT_TEXT, "");
    Click(dialog, ZWL_IDOK);
    const HWND message = WaitForWindow("File Manager");
    EXPECT_EQ(TextOf(message, IDC_MESSAGE_TEXT), "Please specify valid mask.");
    End(message, ZWL_IDOK);
    End(dialog, ZWL_IDCANCEL);
    EXPECT_EQ(Selection(Remote), Names{"ab.txt"});
}

TEST_F(FileDialogs, MakesAndRenamesInThePanesFolderWhateverThePathBoxSays) {
    remote.Write("README", "text");
    remote.Write("taken.txt", "other");
    Open();
    Select(Remote, {"README"});
    // The text is typed but not entered, so the box names the local folder while the pane still
    // shows the remote one. The commands have to go by the pane.
    Type(window, IDC_REMOTE_PATH, local.Path() + '\\');

    // A file without an extension is offered with a closing dot, and the dot in the answer
    // "NOTES." does not become part of the new name.
    EXPECT_EQ(Prompt(IDM_RENAME, "Rename", "NOTES."), "README.");
    EXPECT_TRUE(Shows(Remote, {"NOTES", "taken.txt"}));
    Prompt(IDM_NEW_FOLDER, "New Folder", "v1.0");
    EXPECT_TRUE(Shows(Remote, {"v1.0", "NOTES", "taken.txt"}));
    Select(Remote, {"v1.0"});
    // A folder is offered exactly as it is called, with no dot added.
    EXPECT_EQ(Prompt(IDM_RENAME, "Rename", "v2.0"), "v1.0");
    EXPECT_TRUE(Shows(Remote, {"v2.0", "NOTES", "taken.txt"}));

    Select(Remote, {"NOTES"});
    // Both attempts meet a name that is taken. Windows error 183 means that it already exists, and
    // the existing file or folder must survive.
    Prompt(IDM_RENAME, "Rename", "taken.txt");
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "IO Error 183");
    Prompt(IDM_NEW_FOLDER, "New Folder", "v2.0");
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Error 183 Can not make new folder");

    EXPECT_EQ(remote.Contents(), (Tree{{"NOTES", "text"}, {"taken.txt", "other"}, {"v2.0\\", ""}}));
    // An empty local folder proves that the text in the path box was never used.
    EXPECT_EQ(local.Contents(), Tree{});
}

TEST_F(FileDialogs, DeletesTheSelectionExceptWhatIsSkipped) {
    for (const char* name : {"gone\\deep\\1.txt", "kept\\2.txt", ".profile", "plain", "plain.txt"})
        remote.Write(name, "x");
    WriteReadOnly("safe.txt");
    ChangeOptions([](QovOptions& options) { options.confirmHidden = false; });  // as Wine takes ".profile" to be
    Open();
    // plain.txt is left out on purpose: deleting plain must not take its longer namesake along.
    Select(Remote, {"gone", "kept", ".profile", "plain", "safe.txt"});
    Command(window, IDM_DELETE);

    // Folders are asked about from the outside in. Agreeing to gone does not cover gone\deep,
    // while skipping kept spares its content without another question.
    const std::pair<const char*, int> kFolderAnswers[] = {
        {"gone\\", IDC_DELETE_AGREE}, {"gone\\deep\\", IDC_DELETE_AGREE}, {"kept\\", IDC_DELETE_SKIP}};
    for (const auto& [folder, answer] : kFolderAnswers) {
        const HWND question = WaitForWindow(kQuestion);
        EXPECT_EQ(TextOf(question, IDC_DELETE_REASON), "Delete folder : " + remote / folder);
        SaveScreenshot(question, "delete folder");
        End(question, answer);
    }
    // No question came for .profile and plain, so the next one concerns the read-only file.
    const HWND question = WaitForWindow(kQuestion);
    EXPECT_EQ(TextOf(question, IDC_DELETE_REASON), "Delete read-only file :");
    EXPECT_EQ(TextOf(question, IDC_DELETE_NAME), remote / "safe.txt");
    EXPECT_EQ(TextOf(question, IDC_DELETE_SIZE), "7 bytes (7 bytes)");
    SaveScreenshot(question, "delete file");
    End(question, IDC_DELETE_SKIP);

    // The rows are compared only after the run is over, as the last answer may still be at work.
    EXPECT_TRUE(DialogsHaveEnded());
    EXPECT_EQ(Rows(Remote), (Names{"kept", "plain.txt", "safe.txt"}));
    EXPECT_EQ(remote.Contents(),
              (Tree{{"kept\\", ""}, {"kept\\2.txt", "x"}, {"plain.txt", "x"}, {"safe.txt", "guarded"}}));
}

TEST_F(FileDialogs, AdvancedRulesHoldForTheRestOfTheRunOnly) {
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        WriteReadOnly(name);
    Open();
    Select(Remote, {"1.txt", "2.txt"});
    HWND question = OpenDialog(IDM_DELETE, kQuestion);

    Click(question, IDC_DELETE_ADVANCED);
    // Confirming the rules without a change must lead back to the very same question, not to a new
    // one.
    End(WaitForWindow("File Manager - Advanced"), ZWL_IDOK);
    ASSERT_EQ(FindTopWindow(kQuestion), question) << "nothing was changed";
    Click(question, IDC_DELETE_ADVANCED);
    const HWND advanced = WaitForWindow("File Manager - Advanced");
    EXPECT_FALSE(IsChecked(advanced, IDC_DELETE_ASK_FILES));
    SaveScreenshot(advanced, "delete advanced");
    // Once read-only files need no question, the open one answers itself: 1.txt and 2.txt go
    // without a click on it.
    Check(advanced, IDC_DELETE_ASK_READ_ONLY, false);
    End(advanced, ZWL_IDOK);
    EXPECT_TRUE(Shows(Remote, {"3.txt"}) && DialogsHaveEnded());

    // The next run asks about a read-only file again, so the rule was not kept; cancelling leaves
    // 3.txt in place.
    Select(Remote, {"3.txt"});
    End(OpenDialog(IDM_DELETE, kQuestion), ZWL_IDCANCEL);
    EXPECT_TRUE(DialogsHaveEnded());
    EXPECT_EQ(remote.Contents(), (Tree{{"3.txt", "guarded"}}));
}

TEST_F(FileDialogs, AFailedDeleteCanBeRetriedAndTheMirrorPaneFollows) {
    // The handle shares reading but not deletion, so Windows refuses to delete the file for as
    // long as lock is held.
    UniqueHandle lock(CreateFileA(local.Write("busy.txt", "x").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    Open();
    Select(Left, {"busy.txt"});
    const HWND question = OpenDialog(IDM_DELETE, kQuestion);
    EXPECT_EQ(TextOf(question, IDC_DELETE_REASON), "Error 80. Can not delete file :");
    EXPECT_EQ(TextOf(question, IDC_DELETE_AGREE), "Retry");

    // Must come before the retry, which would meet the same refusal otherwise.
    lock.reset();
    End(question, IDC_DELETE_AGREE);
    // Left and Second show the same local folder, so the row has to vanish from both.
    EXPECT_TRUE(Shows(Left, {}) && Shows(Second, {}));
    EXPECT_EQ(local.Contents(), Tree{});
}

TEST_F(FileDialogs, AFinishedReplyThatCrossesCancelStartsNoFurtherItem) {
    for (const char* name : {"1.txt", "2.txt"})
        remote.Write(name, "x");
    OpenThroughRelay();
    Select(Remote, {"1.txt", "2.txt"});

    // The reply for 1.txt is held back until after the click on Cancel, which makes the two cross
    // every time.
    relay->StallAfter(0);
    const HWND dialog = OpenDialog(IDM_DELETE, "Delete");
    EXPECT_TRUE(Reads(dialog, IDC_DELETE_ITEM, remote / "1.txt"));
    SaveScreenshot(dialog, "delete");
    Click(dialog, ZWL_IDCANCEL);
    relay->Resume();
    EXPECT_TRUE(WaitUntilClosed(dialog));

    // The service has dealt with everything before once it has made this folder.
    Prompt(IDM_NEW_FOLDER, "New Folder", "last");
    EXPECT_TRUE(WaitUntil([&] { return Row(Remote, "last").has_value(); }));
    // The cancelled run must not have gone on to the second file, neither on the disk nor in the
    // pane.
    EXPECT_TRUE(remote.Has("2.txt") && Row(Remote, "2.txt"));
    // Whether 1.txt was deleted before the cancel took hold is left open; the pane only has to
    // agree with the disk.
    EXPECT_EQ(Row(Remote, "1.txt").has_value(), remote.Has("1.txt"));
}

TEST_F(FileDialogs, PropertiesShowAFileAndItsRowGetsTheAttributesThatItReallyHas) {
    remote.Write("data.bin", std::string(1536, 'x'));
    remote.Write("other.bin", "x");
    Open();
    const std::string before = Row(Remote, "other.bin")->attributes;
    Select(Remote, {"data.bin"});
    // Row 0 is "..", 1 is data.bin and 2 is other.bin. The focus is thus on a file that is not
    // selected, and Properties must go by the selection.
    Ui().Call([&] { ZWLListView(window, IDC_REMOTE_LIST).Focus(2); });

    HWND dialog = OpenDialog(IDM_PROPERTIES, "Properties");
    EXPECT_TRUE(Reads(dialog, IDC_ITEM_NAME, "data.bin"));
    EXPECT_EQ(TextOf(dialog, IDC_ITEM_LOCATION), remote.Path() + '\\');
    // 1,536 bytes are one and a half KB; the short form shows whole units only.
    EXPECT_EQ(TextOf(dialog, IDC_ITEM_SIZE), "1KB (1,536 bytes)");
    EXPECT_FALSE(IsShown(dialog, IDC_TOTALS_LOCATION));
    SaveScreenshot(dialog, "properties");
    Check(dialog, IDC_ITEM_READ_ONLY);
    End(dialog, ZWL_IDOK);
    EXPECT_TRUE(IsReadOnly("data.bin"));
    EXPECT_EQ(Row(Remote, "data.bin")->attributes.front(), 'r');
    EXPECT_EQ(Row(Remote, "other.bin")->attributes, before) << "it only has the focus";

    Select(Remote, {"other.bin"});
    dialog = OpenDialog(IDM_PROPERTIES, "Properties");
    EXPECT_TRUE(Reads(dialog, IDC_ITEM_NAME, "other.bin"));
    // Removing the file while its dialog is open makes the change of attributes fail, and the row
    // must not pretend that it worked.
    ASSERT_TRUE(DeleteFileA((remote / "other.bin").c_str()));
    Check(dialog, IDC_ITEM_READ_ONLY);
    End(dialog, ZWL_IDOK);
    EXPECT_EQ(Row(Remote, "other.bin")->attributes, before) << "the change has failed";
}

TEST_F(FileDialogs, PropertiesCountWhatFoldersHold) {
    for (const char* name : {"one\\1.txt", "one\\deep\\2.txt", "two\\3.txt", "4.txt"})
        remote.Write(name, "12345");
    Open();

    Select(Remote, {"one"});
    HWND dialog = OpenDialog(IDM_PROPERTIES, "Properties");
    // Two files of 5 bytes, one of them a level deeper, make 10. The count comes from the peer
    // while the dialog is open, so the text is awaited.
    EXPECT_TRUE(Reads(dialog, IDC_ITEM_SIZE, "10 bytes (10 bytes). Files : 2."));
    End(dialog, ZWL_IDCANCEL);

    Select(Remote, {"one", "two", "4.txt"});
    dialog = OpenDialog(IDM_PROPERTIES, "Properties");
    // The count covers files at any depth, four of 5 bytes each. The folders and files below it
    // number only the selected items: one and two against 4.txt.
    EXPECT_TRUE(Reads(dialog, IDC_TOTALS_COUNT, "4"));
    EXPECT_EQ(TextOf(dialog, IDC_TOTALS_SIZE), "20 bytes (20 bytes)");
    EXPECT_EQ(TextOf(dialog, IDC_TOTALS_FOLDERS), "2");
    EXPECT_EQ(TextOf(dialog, IDC_TOTALS_FILES), "1");
    EXPECT_FALSE(IsShown(dialog, IDC_ITEM_READ_ONLY));
    SaveScreenshot(dialog, "properties of several");
    End(dialog, ZWL_IDOK);
}

TEST_F(FileDialogs, AReadOnlyPeerIsLookedAtButNotChanged) {
    remote.Write("a.txt", "x");
    Open("read");
    Select(Remote, {"a.txt"});
    // Without the write right each of these commands ends in the error box, so there is no dialog
    // to close.
    for (const int command : {IDM_NEW_FOLDER, IDM_RENAME, IDM_DELETE}) {
        Command(window, command);
        EXPECT_EQ(AnswerMessageBox(kErrorBox), kNoWriteRight);
    }

    const HWND dialog = OpenDialog(IDM_PROPERTIES, "Properties");
    EXPECT_TRUE(Reads(dialog, IDC_ITEM_NAME, "a.txt"));
    Check(dialog, IDC_ITEM_READ_ONLY);
    // Click and not End, because the refused change leaves the dialog open until it is cancelled.
    Click(dialog, ZWL_IDOK);
    EXPECT_EQ(AnswerMessageBox(kErrorBox), kNoWriteRight);
    End(dialog, ZWL_IDCANCEL);
    EXPECT_FALSE(IsReadOnly("a.txt"));
}

TEST_F(FileDialogs, DriveInformationWaitsForTheVolumesAndShowsThePickedOne) {
    remote.Write("a.txt", "x");
    OpenThroughRelay();
    Select(Remote, {"a.txt"});

    relay->StallAfter(0);
    const HWND dialog = OpenDialog(IDM_DRIVE_INFO, "Drive Information");
    // While the volumes are outstanding only the waiting text shows; the button that closes the
    // dialog appears together with the data.
    EXPECT_TRUE(IsShown(dialog, IDC_VOLUME_WAIT) && !IsShown(dialog, ZWL_IDCANCEL));
    relay->Resume();
    ASSERT_TRUE(WaitUntil([&] { return IsShown(dialog, ZWL_IDCANCEL); }));
    EXPECT_FALSE(IsShown(dialog, IDC_VOLUME_WAIT));
    SaveScreenshot(dialog, "drive information");

    ULARGE_INTEGER capacity;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", nullptr, &capacity, nullptr));
    const std::string digits = QovNumAddThousandSep(std::to_string(capacity.QuadPart));
    EXPECT_EQ(TextOf(dialog, IDC_VOLUME_TOTAL_DIGITS), digits);
    // Blanking the field makes sure that the digits seen next were written by the choice and are
    // not left over.
    Ui().Call([&] { ZWLSetText(dialog, IDC_VOLUME_TOTAL_DIGITS, ""); });
    // Entry 0 has to be the volume shown at the start, since the same digits are expected again.
    Choose(dialog, IDC_VOLUME_LIST, 0, true);
    EXPECT_TRUE(Reads(dialog, IDC_VOLUME_TOTAL_DIGITS, digits));
    End(dialog, ZWL_IDCANCEL);
}

TEST_F(FileDialogs, ALostPeerClosesTheWindowUnderNestedDialogs) {
    WriteReadOnly("a.txt");
    Open();
    Select(Remote, {"a.txt"});
    const HWND question = OpenDialog(IDM_DELETE, kQuestion);
    Click(question, IDC_DELETE_ADVANCED);
    const HWND advanced = WaitForWindow("File Manager - Advanced");

    host->Kill();
    // All three levels have to close by themselves, with no answer given to any of them.
    EXPECT_TRUE(WaitUntilClosed(advanced) && WaitUntilClosed(question) && WaitUntilClosed(window));
    // The handle is dead from here on, so it is not kept.
    window = nullptr;
    EXPECT_TRUE(remote.Has("a.txt"));
}

TEST_F(FileDialogs, WritesSizesAndDates) {
    // Below 1024 both number and unit are empty, leaving just the joining space. 1536 / 1024 gives
    // 1,50, and as TB is the largest unit, 2^51 becomes 2048,00 TB.
    const std::pair<uint64_t, std::string> kSizes[] = {
        {1023, " "}, {1536, "1,50 KB"}, {1 << 20, "1,00 MB"}, {1ull << 40, "1,00 TB"}, {1ull << 51, "2048,00 TB"}};
    for (const auto& [size, text] : kSizes)
        EXPECT_EQ(ScaleSize(size, ',').number + ' ' + ScaleSize(size, ',').unit, text);

    // Designated initializers must follow the order in which the members are declared, hence
    // minute before hour.
    const QovDateTime date{.day = 9, .month = 12, .year = 2026, .minute = 5, .hour = 13};
    EXPECT_EQ(FileDateText(date, WithTime::Yes, DateOrder::DayMonthYear), "09-12-2026  13:05");
    EXPECT_EQ(FileDateText(date, WithTime::No, DateOrder::MonthDayYear), "12-09-2026");
    EXPECT_EQ(FileDateText(date, WithTime::No, DateOrder::YearMonthDay), "2026-12-09");
}

TEST_F(FileDialogs, TheLogViewerOffersTheLogOfTheTransfersFirst) {
    // The shortest log that the test needs: the version, then one session opened and closed.
    const std::string log = LogRecordFormat({.type = LogType::LogVersion, .exError = kLogVersion}) +
                            LogRecordFormat({.type = LogType::LogWriteOpen, .text = "File Manager session"}) +
                            LogRecordFormat({.type = LogType::LogWriteClose});
    const TempDir elsewhere;
    Open();
    // A bare name and a full path, as the option may hold either; TransferLogPath turns both into
    // the place where the log is written.
    for (const std::string& name : {std::string("QOV.LOG"), elsewhere / "transfers.log"}) {
        // Changed while the window is open, so the command must look the option up each time.
        ChangeOptions([&](QovOptions& options) { EXPECT_TRUE(CopyText(options.logFile, name)); });
        const std::string path = Ui().Call([&] { return TransferLogPath(name).value_or(""); });
        WriteWholeFile(path, log);

        Command(window, IDM_VIEW_LOG);
        const HWND chooser = WaitForWindow("Open");
        Settle(chooser);
        // Nothing is typed or picked. The chooser has to offer the log already, and the viewer's
        // caption shows which file was opened.
        Click(chooser, IDOK);
        const HWND viewer = WaitForWindow("QOV Log Viewer - " + path);
        Click(viewer, ZWL_IDCANCEL);
        EXPECT_TRUE(WaitUntilClosed(viewer));
    }
}

}  // namespace
}  // namespace qov::test
