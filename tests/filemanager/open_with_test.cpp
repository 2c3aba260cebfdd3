// Opening files with registered programs, editing a remote file, and the menus of the right mouse button.
#include <windows.h>

#include <dlgs.h>
#include <gmock/gmock.h>

#include "common/paths/path_table.h"
#include "engine/util/path.h"
#include "file_manager_fixture.h"
#include "filemanager/openwith/command_line.h"
#include "filemanager/openwith/programs.h"
#include "filemanager/openwith/resource_ids.h"
#include "filemanager/openwith/verbs.h"
#include "script/resource_ids.h"
#include "support/random_bytes.h"
#include "support/relay.h"

namespace qov::test {
namespace {

using enum PaneId;
using testing::HasSubstr;

constexpr char kOwnClasses[] = "Software\\QovTestClasses";

// This process has file associations of its own, in which the type ".qt" opens in test_editor.exe.
class OpeningFiles : public FileManagerTest {
protected:
    // The override makes HKEY_CLASSES_ROOT mean this key for the whole process, the window
    // included. Until it is lifted, only what Register() adds can be found there.
    OpeningFiles() {
        EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kOwnClasses, classes_.put()), ERROR_SUCCESS);
        EXPECT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_.get()), ERROR_SUCCESS);
        Register(".qt", "QovTest");
        Register("QovTest\\shell\\open\\command", EditorCommand());
    }

    // The window is still open here, since the base class closes it later. The override is lifted
    // before the key behind it is deleted.
    ~OpeningFiles() override {
        while (!editors_.empty())
            QuitEditor();
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnClasses);
    }

    std::string EditorCommand() const {
        // The editor gets two arguments: the file in which it notes its start, and the path to
        // open.
        return '"' + BuildPath("tests\\test_editor.exe") + "\" " + notes / "opened" + " \"%1\"";
    }

    void Register(const std::string& key, const std::string& value, const char* name = nullptr) {
        // RegSetKeyValueA creates missing subkeys on the way. The size of a REG_SZ value includes
        // the terminating null, hence the + 1; without a name the key's default value is set.
        ASSERT_EQ(RegSetKeyValueA(classes_.get(), key.c_str(), name, REG_SZ, value.c_str(), value.size() + 1), 0);
    }

    // The picture encoder is among the system's classes.
    void Screenshot(HWND shown, std::string_view name) const {
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        SaveScreenshot(shown, name);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_.get());
    }

    // The path that the editor was given.
    std::string WaitForEditor() {
        // The line feed marks a complete note, so a half-written one is not parsed.
        EXPECT_TRUE(WaitUntil([&] { return notes.Read("opened").value_or("").ends_with('\n'); }));
        const std::string line = notes.Read("opened").value_or("");
        // The note has to go, or the next call would take it for that of a new editor. Deleting is
        // retried because it can fail while the editor still has the file open.
        EXPECT_TRUE(WaitUntil([&] { return DeleteFileA((notes / "opened").c_str()) != FALSE; }));
        editors_.emplace_back(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, std::atoi(line.c_str())));
        // The note "123 C:\my notes.qt" gives process 123 and the path "C:\my notes.qt": only the
        // first space separates, so the path may contain others.
        return line.substr(0, line.find('\n')).substr(line.find(' ') + 1);
    }

    // The one that was started last.
    void QuitEditor() {
        // Termination is only under way when TerminateProcess returns, so the wait makes sure that
        // the process has ended. If the call fails there is nothing to wait for.
        if (TerminateProcess(editors_.back().get(), 0))
            WaitForSingleObject(editors_.back().get(), INFINITE);
        editors_.pop_back();
    }

    // Opens a remote file and changes its copy, whose path it returns. The editor is still running.
    std::string Edit(std::string_view name) {
        Activate(Remote, name);
        const std::string copy = WaitForEditor();
        // The copy can be read-only, which would make the write fail.
        SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteWholeFile(copy, "edited");
        return copy;
    }

    // Waits for the folder around the copy to disappear, not just for the copy.
    static bool FolderGoes(const std::string& copy) {
        return WaitUntil([&] { return !Exists(std::string(QovPathSplitFile(copy).folder)); });
    }

    // The pop-up menu that is about to open: "-" is a separator, "(x)" a gray item, "x > y" an item of a submenu.
    Names ReadAndCloseMenu(std::string_view picture = {}) {
        HWND popup = nullptr;
        // "#32768" is the window class that the system gives to pop-up menus. The search repeats
        // until one is visible, as the menu opens some time after the click or message.
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(popup = FindWindowA("#32768", nullptr)) != FALSE; }));
        if (!picture.empty())
            Screenshot(popup, picture);
        const Names lines = Ui().Call([&] {
            const Names items = MenuLines(reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)));
            // EndMenu closes the menu of the calling thread, so it has to run on the UI thread,
            // and only after the items have been read.
            EndMenu();
            return items;
        });
        EXPECT_TRUE(WaitUntilClosed(popup));
        return lines;
    }

    Names RowMenu(PaneId pane, const Names& selection) {
        Select(pane, selection);
        const HWND list = Control(window, ControlsOf(pane).list);
        // The position -1 is what the keyboard's menu key sends, so the menu is for the selection
        // and not for a point. The message is posted because the list would answer a sent one only
        // after the menu had closed.
        PostMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
        return ReadAndCloseMenu();
    }

    TempDir notes;

private:
    static Names MenuLines(HMENU menu, const std::string& prefix = "") {
        Names lines;
        for (int item = 0; item < GetMenuItemCount(menu); ++item) {
            char buffer[100] = "";
            // A separator has no text, so GetMenuStringA returns 0 for it and it becomes "-".
            const std::string text = GetMenuStringA(menu, item, buffer, sizeof buffer, MF_BYPOSITION) ? buffer : "-";
            const bool gray = text != "-" && (GetMenuState(menu, item, MF_BYPOSITION) & MF_GRAYED);
            if (const HMENU submenu = GetSubMenu(menu, item))
                std::ranges::copy(MenuLines(submenu, text + " > "), std::back_inserter(lines));
            else
                lines.push_back(prefix + (gray ? '(' + text + ')' : text));
        }
        return lines;
    }

    UniqueKey classes_;
    std::vector<UniqueHandle> editors_;
};

// Appends the seven lines that end every expected row menu, so a test spells out only what stands
// above them.
Names AboveRowCommands(Names lines) {
    lines.insert(lines.end(), {"&Copy File(s)", "&Move File(s)", "-", "&Delete", "&Rename", "-", "&Properties"});
    return lines;
}

TEST_F(OpeningFiles, PutsThePathIntoTheCommandAsOneArgument) {
    // A placeholder that is already within quotes takes the path as it is. A bare one gets quotes
    // of its own when the path has a space or "&", a command without a placeholder has the path
    // appended, and "%2" stays untouched.
    const std::array<const char*, 3> kCases[] = {
        {R"(app "%1" /x)", R"(C:\a b.txt)", R"(app "C:\a b.txt" /x)"},
        {R"(app "%1")", R"(C:\a.txt)", R"(app "C:\a.txt")"},
        {R"(app "/file=%L" %2)", R"(C:\a b.txt)", R"(app "/file=C:\a b.txt" %2)"},
        {R"("my app" %1 /x)", R"(C:\a b.txt)", R"("my app" "C:\a b.txt" /x)"},
        {R"(cmd /c type %1)", R"(C:\a&calc.txt)", R"(cmd /c type "C:\a&calc.txt")"},
        {R"(app)", R"(C:\a.txt)", R"(app C:\a.txt)"},
    };
    for (const auto& [command, path, line] : kCases)
        EXPECT_EQ(CommandForFile(command, path), line);
    EXPECT_EQ(ProgramOfCommand(R"("C:\my app.exe" %1)"), R"(C:\my app.exe)");
    // Even without quotes, the space in "my app.exe" does not end the program's path.
    EXPECT_EQ(ProgramOfCommand(R"(C:\my app.exe "%1")"), R"(C:\my app.exe)");
}

TEST_F(OpeningFiles, EnterRunsTheActivatedLocalFileUnderItsOwnName) {
    SetEnvironmentVariableA("QOV_NOTES", notes.Path().c_str());
    // The variable in the command has to be expanded, but the same variable in the file's name
    // must not be. The bare %1 also relies on the quotes that are added for the name's space.
    Register("QovTest\\shell\\open\\command", BuildPath("tests\\test_editor.exe") + " %QOV_NOTES%\\opened %1");
    local.Write("a.qt", "");
    const std::string file = local.Write("b %QOV_NOTES%.qt", "");
    Open();

    // Both rows are selected, but the second has the focus, and that is the one Enter opens.
    Select(Left, {"a.qt", "b %QOV_NOTES%.qt"});
    KeyInList(Left, VK_RETURN);
    EXPECT_EQ(WaitForEditor(), file);
}

TEST_F(OpeningFiles, AnEditedRemoteFileIsWrittenBackEvenInLocalModeButNotIntoADialog) {
    remote.Write("my notes.qt", "original");
    local.Write("other.txt", "");
    Open();
    Activate(Remote, "my notes.qt");
    const std::string copy = WaitForEditor();
    EXPECT_EQ(ReadWholeFile(copy), "original");
    WriteWholeFile(copy, "edited");

    Command(window, IDM_LOCAL);
    Select(Left, {"other.txt"});
    Command(window, IDM_COPY);
    const HWND question = WaitForWindow("File Manager - Copy");
    QuitEditor();
    // Sending the timer message returns after the window has handled it. No transfer sheet at that
    // point means the write-back is held while the question is open, not merely that no tick has
    // come yet.
    SendMessageA(window, WM_TIMER, 0, 0);
    EXPECT_FALSE(FindTopWindow(kSheet));
    Click(question, ZWL_IDCANCEL);

    EXPECT_TRUE(FolderGoes(copy));
    EXPECT_EQ(remote.Contents(), (Tree{{"my notes.qt", "edited"}}));
    // The row has to show the new size: the literal has 7 characters with its terminating null, so
    // 6 are expected instead of the 8 of "original".
    EXPECT_EQ(Row(Remote, "my notes.qt").value().size, std::size("edited") - 1);
}

TEST_F(OpeningFiles, ARemoteNameWithAVariableNeverReachesTheFileThatItExpandsTo) {
    SetEnvironmentVariableA("QOV_WHICH", "other");  // The host inherits it.
    // The first name expands to the second, so a wrong expansion would reach a file that exists.
    // In the third, "%20b%" looks like a variable but is none.
    for (const char* name : {"%QOV_WHICH%.qt", "other.qt", "a%20b%20c.qt"})
        remote.Write(name, name);
    Open();

    Activate(Remote, "%QOV_WHICH%.qt");
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr("environment variable"));
    // One unusable name stops the move of both: the other file is still there when the contents
    // are compared below.
    Select(Remote, {"%QOV_WHICH%.qt", "a%20b%20c.qt"});
    Command(window, IDM_MOVE);
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr("%QOV_WHICH%.qt"));

    Select(Remote, {"%QOV_WHICH%.qt"});
    Command(window, IDM_DELETE);
    // The window stays disabled while it works, so a vanished row alone does not show that
    // deleting is over.
    EXPECT_TRUE(WaitUntil([&] { return !Row(Remote, "%QOV_WHICH%.qt") && IsWindowEnabled(window); }));
    EXPECT_EQ(remote.Contents(), (Tree{{"a%20b%20c.qt", "a%20b%20c.qt"}, {"other.qt", "other.qt"}}));

    Activate(Remote, "a%20b%20c.qt");
    EXPECT_EQ(ReadWholeFile(WaitForEditor()), "a%20b%20c.qt");
}

TEST_F(OpeningFiles, AnUntouchedCopyIsDroppedAndSharesItsPlaceWithNoOther) {
    remote.Write("a.qt", "original");
    Open();
    Activate(Remote, "a.qt");
    const std::string first = WaitForEditor();
    Activate(Remote, "a.qt");
    const std::string second = WaitForEditor();
    // Each activation gets a copy in a folder of its own, which is why one folder can go while the
    // other stays.
    EXPECT_NE(first, second);

    // The remote file changes after both copies were made. Writing back an unedited copy would
    // undo this, and the last line of the test would see it.
    remote.Write("a.qt", "changed over there");
    QuitEditor();
    EXPECT_TRUE(FolderGoes(second));
    EXPECT_TRUE(Exists(first));
    QuitEditor();
    EXPECT_TRUE(FolderGoes(first));
    EXPECT_EQ(remote.Read("a.qt"), "changed over there");
}

TEST_F(OpeningFiles, ASkippedWriteBackKeepsTheCopyAndSaysWhere) {
    SetFileAttributesA(remote.Write("a.qt", "original").c_str(), FILE_ATTRIBUTE_READONLY);
    Open();
    const std::string copy = Edit("a.qt");
    QuitEditor();

    // The remote file is read-only, so the write-back asks before it overwrites. Skipping leaves
    // the edit nowhere but in the copy, so the message has to name its path.
    Click(WaitForWindow("File Manager - Overwrite"), IDC_PROMPT_SKIP);
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr(copy));
    EXPECT_EQ(ReadWholeFile(copy), "edited");
    EXPECT_EQ(remote.Read("a.qt"), "original");
    EXPECT_EQ(Rows(Remote), Names{"a.qt"});
}

TEST_F(OpeningFiles, AWriteBackThatThePeerRefusesKeepsTheCopyAndSaysWhere) {
    remote.Write("a.qt", "original");
    Open("read");
    const std::string copy = Edit("a.qt");
    QuitEditor();

    // Two messages come in this order: first why the peer refused, then where the edit remains.
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr("write rights"));
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr(copy));
    EXPECT_EQ(ReadWholeFile(copy), "edited");
    EXPECT_EQ(remote.Read("a.qt"), "original");
}

TEST_F(OpeningFiles, HalfAFileIsNeitherOpenedNorKept) {
    constexpr size_t kMegabyte = 1 << 20;
    remote.Write("large.qt", RandomBytes(24 * kMegabyte));
    remote.Write("small.qt", "whole");
    ChangeOptions([](QovOptions& options) { options.crashRecovery = true; });  // which keeps what has arrived
    host.emplace();
    Relay relay(host->Port());
    OpenWindow(ParamsFor(relay.Address()));
    WaitForBothFolders();
    const std::string temporary = KJGetPathA(KJ_PATH_TEMP).value();
    const Tree before = ReadTree(temporary);

    // The transfer stops after 1 of 24 megabytes, so the cancel is certain to hit a file that is
    // only partly there.
    relay.StallAfter(kMegabyte);
    Activate(Remote, "large.qt");
    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));
    const HWND sheet = WaitForWindow(kSheet);
    Click(sheet, IDCANCEL);
    relay.Resume();
    EXPECT_TRUE(WaitUntilClosed(sheet));
    Settle(window);
    // Compares the number of entries with that before the transfer: a partial file left behind
    // would add to it, in spite of crash recovery.
    EXPECT_EQ(ReadTree(temporary).size(), before.size());

    Activate(Remote, "small.qt");
    const std::string copy = WaitForEditor();
    EXPECT_EQ(ReadWholeFile(copy), "whole");
    QuitEditor();
    EXPECT_TRUE(FolderGoes(copy));
    // The relay is local to this test and ends before the fixture's destructor runs, so the window
    // has to be closed here.
    CloseWindow();
}

TEST_F(OpeningFiles, ALostPeerLeavesTheEditAndSaysWhereBeforeTheWindowCloses) {
    remote.Write("a.qt", "original");
    Open();
    const std::string copy = Edit("a.qt");

    host->Kill();
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr(copy));
    // The window closes by itself after the message. Clearing the handle keeps the destructor from
    // closing it once more.
    EXPECT_TRUE(WaitUntilClosed(std::exchange(window, nullptr)));
    EXPECT_EQ(ReadWholeFile(copy), "edited");
}

TEST_F(OpeningFiles, AWindowThatIsDestroyedUnaskedStillSaysWhereTheEditIs) {
    remote.Write("a.qt", "original");
    Open();
    const std::string copy = Edit("a.qt");

    // Started without waiting, because DestroyWindow returns only after the message box is
    // answered, and it is this thread that answers it.
    auto destroyed = Ui().Start([this] { return DestroyWindow(std::exchange(window, nullptr)) != FALSE; });
    EXPECT_THAT(AnswerMessageBox(kErrorBox), HasSubstr(copy));
    EXPECT_TRUE(destroyed.get());
    EXPECT_EQ(ReadWholeFile(copy), "edited");
    EXPECT_EQ(remote.Read("a.qt"), "original");
}

TEST_F(OpeningFiles, AProgramThatDoesNotStartIsReportedAndItsCopyGoes) {
    Register("QovTest\\shell\\open\\command", "C:\\missing.exe %1");
    remote.Write("a.qt", "original");
    Open();
    Activate(Remote, "a.qt");

    const HWND error = WaitForWindow("Error");
    const std::string line = TextOf(error, IDC_OPEN_WITH_COMMAND);
    ASSERT_THAT(line, testing::StartsWith("Command : C:\\missing.exe C:\\"));
    EXPECT_THAT(TextOf(error, IDC_OPEN_WITH_REASON), testing::StartsWith("System Error : (2) File not found"));
    Screenshot(error, "open with error");
    Click(error, ZWL_IDOK);
    // The line holds two paths, the program's and the copy's. Searching from the end finds the
    // copy's.
    EXPECT_TRUE(FolderGoes(line.substr(line.rfind("C:\\"))));
}

TEST_F(OpeningFiles, TheRowMenuOffersEachVerbOnceAndRunsTheChosenOne) {
    // The registrations from here on cover the cases: a verb with its own label, "printto" and a
    // verb without a command, which are both left out, one found through the perceived type, and
    // "OPEN", which repeats "open" in other letters.
    Register("QovTest\\shell\\open\\command", "C:\\missing.exe");
    Register("QovTest\\shell\\print", "&print it");
    Register("QovTest\\shell\\print\\command", EditorCommand());
    Register("QovTest\\shell\\printto\\command", "unwanted");
    Register("QovTest\\shell\\silent", "Has no command");
    Register(".qt", "qovtext", "PerceivedType");
    Register("SystemFileAssociations\\qovtext\\shell\\edit\\command", "edit");
    Register("SystemFileAssociations\\.qt\\shell\\OPEN\\command", "again");
    Register("SystemFileAssociations\\.qt\\OpenWithList\\pad.exe", "");
    for (const char* name : {"a.qt", "b.qt", "folder\\c.qt"})
        local.Write(name, "");
    remote.Write("a.qt", "");
    Open("read");

    EXPECT_EQ(RowMenu(Remote, {"a.qt"}), AboveRowCommands({"Open With...", "-"}));
    EXPECT_EQ(RowMenu(Left, {"folder"}), AboveRowCommands({}));
    EXPECT_EQ(RowMenu(Left, {"a.qt", "b.qt"}), AboveRowCommands({"Open With...", "-"}));
    Select(Left, {"a.qt"});
    // The click lands on "b.qt" while "a.qt" is selected. The path that the editor receives at the
    // end shows that the menu belongs to the clicked row.
    ClickRow(window, IDC_LEFT_LIST, IndexOf(Left, "b.qt"), Mouse::Right);
    EXPECT_EQ(ReadAndCloseMenu("row menu"), AboveRowCommands({"Open", "&Print it", "Edit", "Open With > Pad.exe",
                                                              "Open With > -", "Open With > Choose Program...", "-"}));
    // The second verb in the menu is "print", the only one registered with the editor.
    Command(window, IDM_FIRST_VERB + 1);
    EXPECT_EQ(WaitForEditor(), local / "b.qt");
}

TEST_F(OpeningFiles, TheRowMenuHasNoMoreVerbsThanCommands) {
    for (int number = 0; number < 60; ++number)
        Register("QovTest\\shell\\verb" + std::to_string(number) + "\\command", "C:\\missing.exe");
    local.Write("a.qt", "");
    Open();
    EXPECT_EQ(OpenWithGetVerbs("qt").size(), kMaxVerbs);
    // Of the 61 verbs, "open" included, 20 appear. With the chooser, a separator and the seven row
    // commands the menu has 29 lines.
    EXPECT_EQ(RowMenu(Left, {"a.qt"}).size(), 20 + AboveRowCommands({"Open With...", "-"}).size());
}

TEST_F(OpeningFiles, TheDropMenuFollowsTheRightsOfBothPanes) {
    local.Write("here.txt", "");
    remote.Write("there.txt", "there");
    Open("read");

    Select(Left, {"here.txt"});
    // Row 1 is the first file, as ".." is row 0. The drop goes to no particular row.
    DragRow(window, IDC_LEFT_LIST, 1, IDC_REMOTE_LIST, -1, Mouse::Right);
    EXPECT_EQ(ReadAndCloseMenu(), (Names{"(Copy here)", "(Move here)", "-", "Cancel"}));
    Select(Remote, {"there.txt"});
    DragRow(window, IDC_REMOTE_LIST, 1, IDC_LEFT_LIST, -1, Mouse::Right);
    // Copying from the remote pane needs only the right to read, while moving would also delete
    // there, so with "read" just the copy is offered.
    EXPECT_EQ(ReadAndCloseMenu("drop menu"), (Names{"Copy here", "(Move here)", "-", "Cancel"}));
    Command(window, IDM_COPY_HERE);
    EXPECT_TRUE(WaitUntil([&] { return local.Read("there.txt") == "there"; }));
}

TEST_F(OpeningFiles, TheChooserListsApplicationsOrElseTheProgramsOfAllClasses) {
    const std::string file = local.Write("a.txt", "");
    Open();
    Select(Left, {"a.txt"});
    const auto openChooser = [&] {
        Command(window, IDM_CHOOSE_PROGRAM);
        return WaitForWindow("Open With");
    };

    // Both notepad commands name the same program, in different case and with different arguments,
    // and give one entry. The rundll32 command and the one whose program is "%1" itself give none.
    Register("first\\shell\\open\\command", "%SystemRoot%\\notepad.exe %1");
    Register("second\\shell\\edit\\command", "\"C:\\windows\\NOTEPAD.EXE\" /x %1");
    Register("library\\shell\\open\\command", "rundll32.exe some.dll,Entry %1");
    Register("program\\shell\\open\\command", "\"%1\" %*");
    Register("versioned\\shell\\open\\command", BuildPath("bin\\qov.dll"));
    HWND chooser = openChooser();
    EXPECT_THAT(BoxEntries(chooser, IDC_OPEN_WITH_PROGRAMS),
                testing::ElementsAre(HasSubstr("otepad"), HasSubstr("test_editor"), HasSubstr("Qov file manager")));
    Screenshot(chooser, "open with");
    Click(chooser, ZWL_IDCANCEL);
    EXPECT_TRUE(WaitUntilClosed(chooser));

    for (const std::string name : {"a.exe", "b.exe", "c.exe", "d.exe", "hidden.exe"})
        Register("Applications\\" + name + "\\shell\\open\\command", "C:\\" + name);
    Register("Applications\\hidden.exe", "", "NoOpenWith");
    Register("Applications\\z.exe\\shell\\edit\\command", EditorCommand());
    chooser = openChooser();
    // Once applications are registered, the programs of the other classes no longer appear. Of the
    // six, the one marked NoOpenWith is left out, and entry 4, the last, is "z.exe", known only by
    // its edit command.
    EXPECT_EQ(BoxEntries(chooser, IDC_OPEN_WITH_PROGRAMS).size(), 5u);
    Choose(chooser, IDC_OPEN_WITH_PROGRAMS, 4);
    Click(chooser, ZWL_IDOK);
    EXPECT_EQ(WaitForEditor(), file);
}

TEST_F(OpeningFiles, AProgramThatIsNotThereIsListedWithThePlainPicture) {
    Register("missing\\shell\\open\\command", "C:\\nowhere\\missing.exe %1");
    Register("present\\shell\\open\\command", "%SystemRoot%\\notepad.exe %1");
    const std::vector<RegisteredProgram> programs = FindPrograms();
    const auto iconOf = [&](std::string_view program) {
        const auto found = std::ranges::find_if(
            programs, [&](const auto& entry) { return entry.command.find(program) != std::string::npos; });
        // Keeps three outcomes apart: not listed, listed without an icon, and listed with one. A
        // program that is left out therefore cannot pass for one without an icon.
        return found == programs.end() ? std::optional<bool>() : std::optional(static_cast<bool>(found->smallIcon));
    };
    EXPECT_EQ(iconOf("missing.exe"), std::optional(false));
    EXPECT_EQ(iconOf("notepad.exe"), std::optional(true));
}

TEST_F(OpeningFiles, AnyOtherProgramCanBePickedFromTheDisk) {
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);  // The file chooser needs the system's classes.
    const std::string file = local.Write("a.txt", ""), program = notes.Write("not a program.exe", "");
    Open();
    Select(Left, {"a.txt"});
    Command(window, IDM_CHOOSE_PROGRAM);
    Click(WaitForWindow("Open With"), IDC_OPEN_WITH_OTHER);
    const HWND chooser = WaitForWindow("Open");
    SetWindowTextA(Control(chooser, cmb13), program.c_str());
    Click(chooser, IDOK);

    const HWND error = WaitForWindow("Error");
    // The file is empty and cannot start, so the error shows the command that was built: the
    // picked program in quotes because of its spaces, with the file's path appended.
    EXPECT_EQ(TextOf(error, IDC_OPEN_WITH_COMMAND), "Command : \"" + program + "\" " + file);
}

}  // namespace
}  // namespace qov::test
