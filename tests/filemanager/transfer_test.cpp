// Transfers started in the window, each checked on the disk and in the panes.
#include <gmock/gmock.h>

#include "file_manager_fixture.h"
#include "status/resource_ids.h"
#include "support/random_bytes.h"

namespace qov::test {
namespace {

using enum PaneId;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr size_t kMegabyte = 1 << 20;

// Ask opens the question, Run confirms it unchanged and waits for the end, and Dismiss closes the
// sheet. Tests that type a target or tick a box use Ask and click OK themselves.
class Transferring : public FileManagerTest {
protected:
    // Opens the command's question.
    HWND Ask(int command, const std::string& operation) {
        Command(window, command);
        return WaitForWindow("File Manager - " + operation);
    }

    // The status sheet, once its run has ended.
    HWND EndedSheet() {
        const HWND sheet = WaitForWindow(kSheet);
        EXPECT_TRUE(Reads(sheet, IDC_STATUS_COMMAND, "Transfer ended."));
        return sheet;
    }

    // The sheet is left open so that the caller can read its totals and histories, and the caller
    // must dismiss it.
    HWND Run(int command, const std::string& operation) {
        Click(Ask(command, operation), ZWL_IDOK);
        return EndedSheet();
    }

    // Waiting for the sheet to go matters: the next EndedSheet could otherwise find this one,
    // which already says that its transfer has ended.
    void Dismiss(HWND sheet) {
        Click(sheet, IDOK);
        EXPECT_TRUE(WaitUntilClosed(sheet));
    }

    // A copy to the remote machine that stands still in the middle of its file.
    HWND StartStalledCopy() {
        local.Write("large.bin", RandomBytes(24 * kMegabyte));
        // Not part of the stalled copy. It is written before the window opens, so that a later
        // copy can select it.
        local.Write("small.txt", "small");
        OpenThroughRelay();

        // Set only once the window is open, so that connecting and listing are not held up. Of the
        // 24 MB file, most is still to be sent when the relay stops.
        relay->StallAfter(kMegabyte);
        Select(Left, {"large.bin"});
        Click(Ask(IDM_COPY, "Copy"), ZWL_IDOK);
        // Callers cancel, close or cut the connection next, so the copy must really be standing
        // still by then.
        EXPECT_TRUE(WaitUntil([&] { return relay->Stalled(); }));
        return WaitForWindow(kSheet);
    }
};

TEST_F(Transferring, CopiesFilesAndAFolderAndKeepsBothHistories) {
    local.Write("a.txt", "first");
    local.Write("b", RandomBytes(70'000));
    for (const char* name : {"docs\\1.txt", "docs\\2.txt", "docs\\deep\\3.txt"})
        local.Write(name, name);
    // Taken before later.txt exists, so it holds exactly what the first copy should deliver.
    const Tree selected = local.Contents();
    local.Write("later.txt", "later");
    remote.Write("z.txt", "");
    Open();

    Select(Left, {"docs", "a.txt", "b"});
    const HWND question = Ask(IDM_COPY, "Copy");
    EXPECT_EQ(TextOf(question, IDC_CONFIRM_TARGET_COMPUTER), "There");
    // Two counts joined as text, not twelve: 1 folder and 2 files. The question counts selected
    // entries, while the sheet counts the 5 files found in them.
    EXPECT_EQ(TextOf(question, IDC_CONFIRM_FOLDERS) + TextOf(question, IDC_CONFIRM_FILES), "12");
    SaveScreenshot(question, "transfer_question");
    Click(question, ZWL_IDOK);
    HWND sheet = EndedSheet();
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_FILES_TOTAL), "5");
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_BYTES_DONE), TextOf(sheet, IDC_STATUS_BYTES_TOTAL));
    Dismiss(sheet);

    Tree arrived = remote.Contents();
    // This file was on the remote side from the start and is no part of the copy.
    arrived.erase("z.txt");
    EXPECT_EQ(arrived, selected);
    EXPECT_TRUE(Shows(Remote, {"docs", "a.txt", "b", "z.txt"}));
    EXPECT_EQ(Row(Remote, "b").value().size, 70'000u);

    Select(Left, {"later.txt"});
    sheet = Run(IDM_COPY, "Copy");
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Contains(HasSubstr("later.txt")));
    // The run's own history starts afresh with each transfer, while the session history below
    // keeps both.
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Not(Contains(HasSubstr("a.txt"))));
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_SESSION_HISTORY), Contains(HasSubstr("later.txt")));
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_SESSION_HISTORY), Contains(HasSubstr("a.txt")));
    Dismiss(sheet);
}

TEST_F(Transferring, MovesFromTheRemoteMachineIntoATypedFolder) {
    for (const char* name : {"a.txt", "b.txt", "stays.txt", "sub\\c.txt"})
        remote.Write(name, name);
    Open();

    Select(Remote, {"sub", "a.txt", "b.txt"});
    const HWND question = Ask(IDM_MOVE, "Move");
    // The folder does not exist yet, so the move has to create it.
    Type(question, IDC_CONFIRM_TARGET, local / "new");
    Click(question, ZWL_IDOK);
    Dismiss(EndedSheet());

    EXPECT_EQ(local.Read("new\\a.txt"), "a.txt");
    EXPECT_EQ(local.Read("new\\b.txt"), "b.txt");
    EXPECT_EQ(local.Read("new\\sub\\c.txt"), "sub\\c.txt");
    // Tree also lists empty folders, so this shows that "sub" itself was removed once its file had
    // moved.
    EXPECT_EQ(remote.Contents(), (Tree{{"stays.txt", "stays.txt"}}));
    EXPECT_TRUE(Shows(Remote, {"stays.txt"}));
    EXPECT_TRUE(Shows(Left, {"new"}));
}

TEST_F(Transferring, MoveNeverGivesTwoFilesOneName) {
    for (const char* name : {"a.doc", "a.txt", "b.txt"})
        local.Write(name, name);
    Open();
    const auto moveAsBackups = [&](const Names& names) {
        Select(Left, names);
        const HWND question = Ask(IDM_MOVE, "Move");
        Type(question, IDC_CONFIRM_TARGET, "*.bak");
        Click(question, ZWL_IDOK);
    };

    // Both names would become a.bak. The whole move is refused, and the message names the clash.
    moveAsBackups({"a.doc", "a.txt"});
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr("a.bak"));
    // Works only if the refused move left a.doc where it was. The two now become a.bak and b.bak.
    moveAsBackups({"a.doc", "b.txt"});
    Dismiss(EndedSheet());
    EXPECT_EQ(local.Contents(), (Tree{{"a.txt", "a.txt"}}));
    EXPECT_EQ(remote.Contents(), (Tree{{"a.bak", "a.doc"}, {"b.bak", "b.txt"}}));
}

TEST_F(Transferring, SynchronizesBothWaysAndSkipsEverythingTheSecondTime) {
    local.Write("mine.txt", "mine");
    remote.Write("theirs\\file.txt", "theirs");
    Open();

    HWND sheet = Run(IDM_SYNC, "Synchronization");
    // One file lies on each side, so counting only the local one would give 1.
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_FILES_TOTAL), "2") << "both sides are counted";
    Dismiss(sheet);
    EXPECT_EQ(local.Contents(), remote.Contents());
    EXPECT_TRUE(Shows(Left, {"theirs", "mine.txt"}));
    EXPECT_TRUE(Shows(Remote, {"theirs", "mine.txt"}));

    // Both sides now hold the same files with the same times, so nothing needs to be sent.
    sheet = Run(IDM_SYNC, "Synchronization");
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Contains(HasSubstr("(Skipped due to timestamp)")));
    Dismiss(sheet);
    EXPECT_TRUE(Shows(Remote, {"theirs", "mine.txt"}));
}

TEST_F(Transferring, CloneAsksBeforeReplacingTheSystemAndRemovesWhatTheSourceLacks) {
    local.Write("keep.txt", "keep");
    remote.Write("extra.txt", "");
    remote.Write("old\\extra.txt", "");
    Open();

    const HWND question = Ask(IDM_CLONE, "Clone");
    Type(question, IDC_CONFIRM_TARGET, "C:\\windows\\*.none");
    // The typed mask is carried over to the source as soon as the target changes.
    EXPECT_EQ(TextOf(question, IDC_CONFIRM_SOURCE), local / "*.none");
    // Ticked for an operation that is then given up with No. The tick must go with it, or the next
    // clone would close the window.
    Check(question, IDC_CONFIRM_END_SESSION);
    Click(question, ZWL_IDOK);
    EXPECT_THAT(AnswerMessageBox("File Manager", IDNO), HasSubstr("remove your operating system"));

    Dismiss(Run(IDM_CLONE, "Clone"));
    // Besides copying keep.txt, the clone has to remove extra.txt and the folder "old" with its
    // file.
    EXPECT_EQ(remote.Contents(), local.Contents());
    EXPECT_TRUE(Shows(Remote, {"keep.txt"})) << "the abandoned operation's tick must not end the session";
}

TEST_F(Transferring, DropsNeedNoQuestionAndWorkInLocalMode) {
    local.Write("a.txt", "a");
    local.Write("b.txt", "b");
    local.MakeFolder("box");
    ChangeOptions([](QovOptions& options) { options.closeWhenFinished = true; });
    Open();
    const auto finished = [&](const TempDir& folder, const char* name) {
        // The file alone is not enough, since it can be there while the run is still finishing.
        // The next drag needs the sheet gone and the window enabled.
        return WaitUntil([&] { return folder.Has(name) && !FindTopWindow(kSheet) && IsWindowEnabled(window); });
    };

    Select(Left, {"a.txt"});
    // Row -1 drops onto the empty part of the list, which means the pane's own folder.
    DragRow(window, IDC_LEFT_LIST, IndexOf(Left, "a.txt"), IDC_REMOTE_LIST, -1);
    ASSERT_TRUE(finished(remote, "a.txt"));

    Command(window, IDM_LOCAL);
    Select(Second, {"b.txt"});
    // Dropped on a folder row, the file goes into that folder. Shift makes it a move, so b.txt is
    // gone from its old place below, whereas a.txt, dragged without it, stayed.
    DragRow(window, IDC_SECOND_LIST, IndexOf(Second, "b.txt"), IDC_LEFT_LIST, IndexOf(Left, "box"), Mouse::ShiftLeft);
    ASSERT_TRUE(finished(local, "box\\b.txt"));
    EXPECT_EQ(local.Contents(), (Tree{{"a.txt", "a"}, {"box\\", ""}, {"box\\b.txt", "b"}}));
    EXPECT_EQ(remote.Contents(), (Tree{{"a.txt", "a"}}));
    EXPECT_TRUE(Shows(Second, {"box", "a.txt"}));
}

TEST_F(Transferring, DropOnTheParentRowGoesUpAndOnAFileRowStaysInTheFolder) {
    local.Write("up.txt", "up");
    local.Write("here.txt", "here");
    remote.Write("in\\old.txt", "old");
    ChangeOptions([](QovOptions& options) { options.closeWhenFinished = true; });
    Open();
    GoTo(Remote, remote / "in");
    // The row indexes used for dropping are valid only once the new folder's listing has arrived.
    ASSERT_TRUE(WaitUntil([&] { return Row(Remote, "old.txt").has_value(); }));
    // Drags a local file onto a row of the remote pane and waits for it at the path where it
    // should land.
    const auto dropped = [&](const char* name, const char* onto, const char* arrives) {
        Select(Left, {name});
        DragRow(window, IDC_LEFT_LIST, IndexOf(Left, name), IDC_REMOTE_LIST, IndexOf(Remote, onto));
        return WaitUntil([&] { return remote.Has(arrives) && !FindTopWindow(kSheet) && IsWindowEnabled(window); });
    };

    // The remote pane shows "in", so a drop on its parent row lands in the folder above.
    EXPECT_TRUE(dropped("up.txt", "..", "up.txt"));
    // A file cannot receive a drop, so the pane's folder takes it and old.txt is left unchanged.
    EXPECT_TRUE(dropped("here.txt", "old.txt", "in\\here.txt"));
    EXPECT_EQ(remote.Read("in\\old.txt"), "old");
}

TEST_F(Transferring, LocalModeRefusesToMoveOntoOrIntoItself) {
    local.Write("a.txt", "a");
    local.Write("box\\b.txt", "b");
    const Tree before = local.Contents();
    Open();
    Command(window, IDM_LOCAL);

    // Both panes show the same folder in local mode, so this would move each entry onto itself.
    Select(Left, {"box", "a.txt"});
    Click(Ask(IDM_MOVE, "Move"), ZWL_IDOK);
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr("the source itself"));
    // Here the target is the dragged folder itself, so box would move into box.
    DragRow(window, IDC_LEFT_LIST, IndexOf(Left, "box"), IDC_SECOND_LIST, IndexOf(Second, "box"), Mouse::ShiftLeft);
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr("the source itself"));
    EXPECT_EQ(local.Contents(), before);
}

TEST_F(Transferring, CancelledCountStartsNothingAndDoesNotDisturbTheNext) {
    remote.Write("one\\1.txt", "1");
    remote.Write("two\\1.txt", "1");
    remote.Write("two\\deep\\2.txt", "2");
    OpenThroughRelay();

    // Nothing gets through from here on, so the count cannot finish before it is cancelled.
    relay->StallAfter(0);
    Select(Remote, {"one"});
    Click(Ask(IDM_COPY, "Copy"), ZWL_IDOK);
    const HWND counting = WaitForWindow("File Manager - Counting");
    SaveScreenshot(counting, "transfer_counting");
    Click(counting, ZWL_IDCANCEL);
    ASSERT_TRUE(WaitUntilClosed(counting));

    Select(Remote, {"two"});
    Click(Ask(IDM_COPY, "Copy"), ZWL_IDOK);
    // The second count must be waiting before the relay resumes, so that late answers to the first
    // one arrive in the middle of it.
    Settle(WaitForWindow("File Manager - Counting"));
    relay->Resume();
    const HWND sheet = EndedSheet();
    // The two files of "two". If the cancelled count's answer were mixed in, the total would be
    // off.
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_FILES_TOTAL), "2");
    Dismiss(sheet);
    EXPECT_TRUE(Shows(Left, {"two"}));
}

TEST_F(Transferring, ReadOnlyPeerRefusesAndNothingSelectedIsSaidSo) {
    local.Write("a.txt", "a");
    ChangeOptions([](QovOptions& options) { options.closeWhenFinished = true; });
    // The peer grants reading only, so the move below is refused by its side and not by the
    // question.
    Open("read");
    // Nothing is selected yet, so an error comes up in place of the question.
    Command(window, IDM_COPY);
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "No valid files selected.");

    Select(Left, {"a.txt"});
    Click(Ask(IDM_MOVE, "Move"), ZWL_IDOK);
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Script Error : User does not have write rights.");
    // A refused move must not remove its source.
    EXPECT_TRUE(local.Has("a.txt"));
    EXPECT_EQ(Rows(Remote), Names{});
}

TEST_F(Transferring, EndSessionClosesTheWindowAfterTheRun) {
    local.Write("a.txt", "a");
    ChangeOptions([](QovOptions& options) { options.endSessionWhenFinished = true; });
    Open();
    Select(Left, {"a.txt"});
    Click(Ask(IDM_COPY, "Copy"), ZWL_IDOK);
    // Nobody dismisses the sheet here: the option has to close it along with the window.
    EXPECT_TRUE(WaitUntilClosed(window));
    EXPECT_EQ(remote.Read("a.txt"), "a");
}

TEST_F(Transferring, CancelledCopyLeavesTheWindowReadyForTheNext) {
    const HWND sheet = StartStalledCopy();
    // A minimised sheet leaves the window enabled, and its run still owns the session.
    ShowWindow(sheet, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window); }));
    // The window accepts commands again, but the stalled run is not over, so no question may open.
    Command(window, IDM_MOVE);
    EXPECT_EQ(FindTopWindow("File Manager - Move"), nullptr) << "one operation at a time";
    ShowWindow(sheet, SW_RESTORE);
    ShowWindow(window, SW_RESTORE);

    Click(sheet, IDCANCEL);
    // Cancel is clicked while the relay stands still. Only when traffic flows again can both sides
    // finish the cancellation.
    relay->Resume();
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Transfer cancelled");
    Dismiss(sheet);
    // The remote file may be cut short or absent, but it must not be complete.
    EXPECT_NE(remote.Read("large.bin"), local.Read("large.bin"));

    // Shows that the cancelled run released the session.
    Select(Left, {"small.txt"});
    Dismiss(Run(IDM_COPY, "Copy"));
    EXPECT_EQ(remote.Read("small.txt"), "small");
}

TEST_F(Transferring, CancelledCopyShowsWhatItLeftOfTheOldFile) {
    // Half a megabyte and three bytes, less than the stall point, so the new file's data differs
    // in size from the old one's.
    remote.Write("large.bin", RandomBytes(kMegabyte / 2) + "old");
    const HWND sheet = StartStalledCopy();
    Click(sheet, IDCANCEL);
    relay->Resume();
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Transfer cancelled");
    Dismiss(sheet);

    ASSERT_TRUE(remote.Has("large.bin"));
    const size_t left = remote.Read("large.bin")->size();
    // The row must show the size now on the disk. It may be missing while the pane reloads, and
    // the empty row that stands in then simply keeps the wait going.
    EXPECT_TRUE(WaitUntil([&] { return Row(Remote, "large.bin").value_or(QovListRow{}).size == left; }));
}

TEST_F(Transferring, ClosingTheWindowEndsARunningCopy) {
    const HWND sheet = StartStalledCopy();
    // The relay is still stalled, so closing must not wait for the peer to take the rest of the
    // file.
    CloseWindow();
    EXPECT_FALSE(IsWindow(sheet));
}

TEST_F(Transferring, LostPeerIsReportedBeforeTheWindowCloses) {
    StartStalledCopy();
    relay->Cut();
    // The window stays until this box is answered, so the user gets to see why it closes.
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Script Error : Communication Error.");
    EXPECT_TRUE(WaitUntilClosed(window));
}

}  // namespace
}  // namespace qov::test
