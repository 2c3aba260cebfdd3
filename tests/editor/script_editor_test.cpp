/*
 * Runs the script editor window from opening a file through editing, saving and running, and
 * checks the tree, the message list, the saved text and the actions reported to the application.
 * Open creates the editor and keeps its handle in editor_, which the other helpers act on, so one
 * editor has to be closed before the next is opened. Input reaches the window through its message
 * queue; Settle or a wait therefore comes before a result is read, above all when something is
 * expected not to happen. The run tests build on the same fixture and add a script that writes no
 * log.
 */
#include <gmock/gmock.h>

#include "common/basics/fixed_text.h"
#include "editor_fixture.h"
#include "engine/files/file_hook.h"

namespace qov::test {
namespace {

using ActionList = std::vector<uint32_t>;

// Rows of two different palettes, which is why Connect and Copy are both 0: the first is in the
// script palette, the others in the block palette.
enum PaletteRow { kConnectRow = 0, kCopyRow = 0, kLogoffRow = 7 };

// The block holds a single step, so deleting "DEL b" leaves it empty and the document changed.
const std::string kSmallScript =
    Joined({";Mine", "Script", "SET Delta=No", "CONNECT a", "DEL b", "ConnectEnd", "ScriptEnd"});

// Makes one kind of file operation fail with a chosen error for as long as the object lives. The
// destructor clears the hook instead of restoring an earlier one, so two of these must not
// overlap.
class DiskFault : public FileHook {
public:
    DiskFault(FileOperation operation, DWORD error) : operation_(operation), error_(error) { SetFileHook(this); }
    virtual ~DiskFault() { SetFileHook(nullptr); }

private:
    DWORD Before(FileOperation operation, std::string_view, size_t&) override {
        // 0 lets the operation go ahead; other kinds of operation are not disturbed.
        return operation == operation_ ? error_ : 0;
    }

    FileOperation operation_;
    DWORD error_;
};

// Helpers shared by the editor tests. An ASSERT inside a void helper leaves only that helper; the
// test itself goes on.
class ScriptEditorWindow : public EditorFixture {
protected:
    void Open(std::string_view name, uint32_t mode = SCRIPT_OPEN_EDIT) {
        ScriptDialogInfo info{.action = mode};
        ASSERT_TRUE(CopyText(info.fileName, name));
        // The call waits for the dialog function, so the lambda may use the local info by
        // reference, and the fields written back can be checked right after it.
        editor_ = ui_->Call([&] { return QovScriptDialog(&info); });
        ASSERT_NE(editor_, nullptr);
        EXPECT_EQ(HWND{info.window}, editor_);
        EXPECT_EQ(uint32_t{info.message}, 4806u);
        Settle(editor_);
    }

    // With the block's only step deleted.
    void OpenAndChangeSmallScript() {
        folder_.Write("small.kjs", kSmallScript);
        Open("small");
        Select("DEL b");
        Click(editor_, IDC_EDITOR_DELETE);
    }

    void OpenByName(std::string_view name) {
        Type(editor_, IDC_EDITOR_FILE, name);
        Click(editor_, IDC_EDITOR_OPEN);
    }

    // Takes the first node whose whole text matches, without the indentation that Steps shows. An
    // empty text finds the blank row of a block that has no steps.
    void Select(std::string_view text) {
        const auto nodes = TreeNodes(editor_, IDC_EDITOR_TREE);
        const auto node = std::ranges::find(nodes, text, &TreeNode::text);
        ASSERT_NE(node, nodes.end()) << text;
        SelectTreeItem(editor_, IDC_EDITOR_TREE, node->item);
    }

    void Add(int palette, int row) {
        Click(editor_, IDC_EDITOR_ADD);
        // The selected step decides which palette opens, so this also checks that the selection
        // was the expected one.
        ASSERT_TRUE(IsShown(editor_, palette));
        // The final true makes the choice take effect. Without it the row is merely selected, as
        // the test of the lost focus relies on.
        Choose(editor_, palette, row, true);
    }

    void Request(WPARAM request) {
        // The request is posted and not yet handled when the call returns; Settle gives the editor
        // time to act on it.
        PostMessageA(editor_, KJ_GUEST_POST, request, 0);
        Settle(editor_);
    }

    // Leaves out the first row, the root with the file name. An empty tree is returned as it is,
    // since there is no row to skip.
    Lines Steps() {
        Lines lines = TreeLines(editor_, IDC_EDITOR_TREE);
        return lines.empty() ? lines : Lines(lines.begin() + 1, lines.end());
    }

    Lines Messages() { return BoxEntries(editor_, IDC_EDITOR_MESSAGES); }

    // Looks at the last line only, and repeatedly, because a run goes on adding messages while the
    // test waits.
    [[nodiscard]] bool WaitForLastMessage(std::string_view line) {
        return WaitUntil([&] {
            const Lines lines = Messages();
            return !lines.empty() && lines.back() == line;
        });
    }

    // Returns the wording of the question, so a caller can check it or ignore it.
    std::string AnswerSaveQuestion(int button) {
        std::string question = AnswerMessageBox("Please Confirm", button);
        Settle(editor_);
        return question;
    }

    // The tree after OpenAndChangeSmallScript: the emptied block keeps one blank row at the depth
    // of its steps.
    const Lines kChangedSteps = {"  Global Settings", "    SET Delta=No", "  CONNECT a", "    "};
    HWND editor_ = nullptr;
};

TEST_F(ScriptEditorWindow, TheApplicationFollowsAndSteersIt) {
    Open("", SCRIPT_OPEN_REPORT);
    SaveScreenshot(editor_, "editor-empty");
    for (const int id : {IDC_EDITOR_ADD, IDC_EDITOR_EDIT, IDC_EDITOR_DELETE, IDC_EDITOR_RUN, IDC_EDITOR_SAVE})
        EXPECT_FALSE(IsEnabled(editor_, id)) << id;
    // Escape in the file field must not close the editor; the requests below still need the
    // window.
    PressKey(editor_, IDC_EDITOR_FILE, VK_ESCAPE);

    Request(SCRIPT_REQUEST_HIDE);
    EXPECT_FALSE(IsWindowVisible(editor_));
    Request(SCRIPT_REQUEST_SHOW);
    EXPECT_TRUE(IsWindowVisible(editor_));
    // The focus is taken away first, otherwise the request could pass without doing anything.
    ui_->Call([] { SetFocus(nullptr); });
    Request(SCRIPT_REQUEST_FOCUS);
    EXPECT_TRUE(ui_->Call([this] { return IsChild(editor_, GetFocus()); })) << "the keyboard would be dead";
    Request(SCRIPT_REQUEST_CLOSE);
    ASSERT_TRUE(WaitUntilClosed(editor_));
    EXPECT_EQ(Actions(), (ActionList{SCRIPT_ACTION_READY, SCRIPT_ACTION_HIDDEN, SCRIPT_ACTION_SHOWN,
                                     SCRIPT_ACTION_DESTROY, SCRIPT_ACTION_FINISHED}));
    EXPECT_EQ(HWND{Reports().back().window}, editor_);
}

TEST_F(ScriptEditorWindow, LoadingListsErrorsAndIsNoChange) {
    folder_.Write("bad.kjs",
                  Joined({";Mine", "Script", "CONNECT a /LoginPassword=00FF", "FOO", "ConnectEnd", "ScriptEnd"}));
    // The error names the line of the file, with the comment counted: ";Mine" is 1, "Script" 2,
    // "CONNECT" 3 and "FOO" 4.
    Open("bad");
    EXPECT_EQ(Messages(), (Lines{"Syntax error: line 4 Error#: 204h - FOO", "Complete with 1 errors"}));
    EXPECT_EQ(TextOf(editor_, IDC_EDITOR_FILE), folder_ / "bad.kjs");
    EXPECT_EQ(TextOf(editor_, IDC_EDITOR_COMMENT), "Mine");
    // Row 0 is "Global Settings" and row 1 the CONNECT step, whose password must not be readable
    // in the tree.
    EXPECT_EQ(Steps().at(1).find("00FF"), std::string::npos);
    // Closing without any question shows that a load with errors does not count as an edit.
    Click(editor_, ZWL_IDCANCEL);
    EXPECT_TRUE(WaitUntilClosed(editor_));
}

TEST_F(ScriptEditorWindow, LinesWithoutADialogAreShownAndMayBeDeleted) {
    const Lines kept = {"GLOBAL /Delta=No", "COPPY a b", "COPY a b @missing.txt"};
    folder_.Write("kept.kjs", Joined({"Script", kept[0], kept[1], "CONNECT a", "INVENTORY b.xml", kept[2], "ConnectEnd",
                                      "ScriptEnd"}));
    Open("kept");
    EXPECT_EQ(Messages(),
              (Lines{"Syntax error: line 3 Error#: 204h - COPPY a b",
                     "Syntax error: line 6 Error#: 20Ah - COPY a b @missing.txt", "Complete with 2 errors"}));
    EXPECT_EQ(Steps(), (Lines{"  Global Settings", "  " + kept[0], "  " + kept[1], "  CONNECT a", "    INVENTORY b.xml",
                              "    " + kept[2]}));
    Select(kept[0]);
    SaveScreenshot(editor_, "editor-kept-lines");
    Click(editor_, IDC_EDITOR_EDIT);
    // Without this wait, a sheet that is slow to open would be missed and the check for its
    // absence would pass.
    Settle(editor_);
    EXPECT_EQ(FindTopWindow("Global Settings"), nullptr) << "the sheet neither shows nor writes a GLOBAL line";

    for (const std::string& line : kept) {
        Select(line);
        Click(editor_, IDC_EDITOR_DELETE);
    }
    Click(editor_, IDC_EDITOR_SAVE);
    // The source had no comment, yet saving writes the header: a bare ";" and the line of
    // asterisks.
    EXPECT_EQ(folder_.Read("kept.kjs"), Joined({";", ";*************************", "Script", "", "", "CONNECT a",
                                                "INVENTORY b.xml", "ConnectEnd", "ScriptEnd"}));
}

TEST_F(ScriptEditorWindow, TheSelectionDecidesTheButtonsAndThePalette) {
    folder_.Write("a.kjs", Joined({"Script", "SET Delta=No", "CONNECT a", "LOGOFF", "ConnectEnd", "CONNECT b",
                                   "ConnectEnd", "ScriptEnd"}));
    Open("a.kjs");
    SaveScreenshot(editor_, "editor-script");
    // Selects a step and returns one letter for each enabled button: A for Add, E for Edit, D for
    // Delete.
    const auto buttons = [&](std::string_view step) {
        Select(step);
        return std::string(IsEnabled(editor_, IDC_EDITOR_ADD) ? "A" : "") +
               (IsEnabled(editor_, IDC_EDITOR_EDIT) ? "E" : "") + (IsEnabled(editor_, IDC_EDITOR_DELETE) ? "D" : "");
    };
    // The order of these checks matters. Selecting the SET line expands its parent, and from then
    // on "Global Settings" offers Edit but no longer Add.
    EXPECT_EQ(buttons("Global Settings"), "AE");
    EXPECT_EQ(buttons("SET Delta=No"), "E");
    EXPECT_EQ(buttons("Global Settings"), "E") << "it is expanded now";
    EXPECT_EQ(buttons(folder_ / "a.kjs"), "D");
    // The blank row belongs to "CONNECT b", the block without steps; it can be added to but
    // neither edited nor deleted.
    EXPECT_EQ(buttons(""), "A");
    EXPECT_EQ(buttons("CONNECT a"), "AED");

    const Lines before = Steps();
    Click(editor_, IDC_EDITOR_ADD);
    EXPECT_TRUE(IsShown(editor_, IDC_EDITOR_SCRIPT_PALETTE));
    // A second Add command while the palette is open closes it again.
    Command(editor_, IDC_EDITOR_ADD);
    EXPECT_FALSE(IsShown(editor_, IDC_EDITOR_SCRIPT_PALETTE));
    EXPECT_EQ(buttons("LOGOFF"), "AD");
    Add(IDC_EDITOR_BLOCK_PALETTE, kCopyRow);
    // Cancelling the dialog of a new step must add nothing, so the editor can then close without
    // asking to save.
    Click(WaitForWindow("Copy dialog"), IDCANCEL);
    Click(editor_, ZWL_IDCANCEL);
    EXPECT_TRUE(WaitUntilClosed(editor_)) << "nothing has changed";
}

TEST_F(ScriptEditorWindow, APaletteThatLosesTheFocusAddsNothing) {
    OpenAndChangeSmallScript();
    Click(editor_, IDC_EDITOR_ADD);
    // The row is selected but not confirmed; moving the focus away afterwards must hide the
    // palette and leave the steps alone.
    Choose(editor_, IDC_EDITOR_BLOCK_PALETTE, kLogoffRow);
    ui_->Call([this] { SetFocus(GetDlgItem(editor_, IDC_EDITOR_FILE)); });
    Settle(editor_);
    EXPECT_FALSE(IsShown(editor_, IDC_EDITOR_BLOCK_PALETTE));
    EXPECT_EQ(Steps(), kChangedSteps);
}

TEST_F(ScriptEditorWindow, TheSheetShowsAndKeepsWhatAStepWillRunWith) {
    // The step says /Copy=G_H while its CONNECT says H_G, so losing the option in the sheet would
    // turn the transfer round.
    folder_.Write("a.kjs", Joined({"Script", "CONNECT a /Copy=H_G", "MOVE a b /Copy=G_H /OverwriteHidden", "ConnectEnd",
                                   "ScriptEnd"}));
    Open("a");
    Select("MOVE a b /Copy=G_H /OverwriteHidden");
    Click(editor_, IDC_EDITOR_EDIT);
    const HWND sheet = WaitForWindow("Move dialog");
    Settle(sheet);
    EXPECT_FALSE(IsChecked(sheet, IDC_OVERWRITE_EXISTING)) << "no SET line allows it";
    Click(sheet, IDOK);
    Settle(editor_);
    // The four leading blanks are the tree's indentation. The double blank after MOVE and the one
    // at the end show that the line was built anew from the sheet and not left as it was.
    EXPECT_EQ(Steps().back(), "    MOVE  a b /Copy=G_H /OverwriteHidden ");
}

TEST_F(ScriptEditorWindow, OkWithoutAChangeKeepsAStepsIncludeInTheSavedFile) {
    // Both paths and /S stand in the included file, and the script line holds just the reference
    // to it.
    const std::string copy = "COPY @\"" + folder_.Write("paths.txt", R"(C:\Data "D:\Back up" /S)") + '"';
    folder_.Write("a.kjs", Joined({"Script", "CONNECT a", copy, "ConnectEnd", "ScriptEnd"}));
    Open("a");
    Select(copy);
    Click(editor_, IDC_EDITOR_EDIT);
    const HWND sheet = WaitForWindow("Copy dialog");
    Settle(sheet);
    EXPECT_EQ(TextOf(sheet, IDC_GENERAL_TARGET), R"(D:\Back up)") << "the sheet shows what the file says";
    SaveScreenshot(sheet, "step-copy-include");
    Click(sheet, IDOK);
    Settle(editor_);
    Click(editor_, IDC_EDITOR_SAVE);
    Settle(editor_);
    // The neighbouring lines are part of the search, so an expanded copy of the step next to the
    // include would fail too.
    EXPECT_NE(folder_.Read("a.kjs")->find("\r\nCONNECT a\r\n" + copy + "\r\nConnectEnd\r\n"), std::string::npos);
}

TEST_F(ScriptEditorWindow, AStepWithoutADialogIsAChangeAndTheFrameAsksToo) {
    folder_.Write("small.kjs", kSmallScript);
    Open("small");
    Select("DEL b");
    // LOGOFF opens no dialog: it is added at once, after the selected step, and counts as a
    // change.
    Add(IDC_EDITOR_BLOCK_PALETTE, kLogoffRow);

    // Posted, because the question is modal and a sent message would hold up the test that has to
    // answer it.
    PostMessageA(editor_, WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerSaveQuestion(IDCANCEL), "Save Changes ?");
    ASSERT_TRUE(IsWindow(editor_));
    PostMessageA(editor_, WM_CLOSE, 0, 0);
    AnswerSaveQuestion(IDYES);
    EXPECT_TRUE(WaitUntilClosed(editor_));
    EXPECT_NE(folder_.Read("small.kjs")->find("DEL b\r\nLOGOFF\r\nConnectEnd"), std::string::npos);
}

TEST_F(ScriptEditorWindow, AFailedOrNamelessSaveLosesNothing) {
    OpenAndChangeSmallScript();
    // Creating, writing and moving are made to fail in turn. After each failure the folder must
    // hold the original file alone, with its old text and no half-written companion, and the
    // editor must keep the change, or the next round would get no question.
    for (const FileOperation operation : {FileOperation::Create, FileOperation::Write, FileOperation::Move}) {
        const DiskFault fault(operation, ERROR_DISK_FULL);
        Click(editor_, ZWL_IDCANCEL);
        AnswerSaveQuestion(IDYES);
        EXPECT_EQ(AnswerMessageBox("QOV Error"), "File Error 112");
        Settle(editor_);
        EXPECT_EQ(folder_.Contents(), (Tree{{"small.kjs", kSmallScript}}));
    }
    // Yes without a file name has nowhere to save to, so the editor stays open and reports
    // nothing.
    Type(editor_, IDC_EDITOR_FILE, "");
    Click(editor_, ZWL_IDCANCEL);
    AnswerSaveQuestion(IDYES);
    ASSERT_TRUE(IsWindow(editor_));
    EXPECT_EQ(Actions(), ActionList{});

    // The names differ only in case and mean the same file, so two saves give one SAVED_AS and the
    // folder ends up with two files.
    for (const char* name : {"other.kjs", "OTHER.kjs"}) {
        Type(editor_, IDC_EDITOR_FILE, folder_ / name);
        Click(editor_, IDC_EDITOR_SAVE);
    }
    EXPECT_EQ(Actions(), (ActionList{SCRIPT_ACTION_SAVED_AS, SCRIPT_ACTION_READY}));
    EXPECT_EQ(FieldText(Reports().at(0).fileName), folder_ / "other.kjs");
    EXPECT_EQ(folder_.Contents().size(), 2u);
}

TEST_F(ScriptEditorWindow, AnOpenThatComesToNothingLosesNothing) {
    OpenAndChangeSmallScript();
    folder_.Write("letter.kjs", "Dear Ann\r\n");
    OpenByName("letter");
    // Cancel stops the opening. No, below, lets it go on, but the file turns out to be no script,
    // and the old name comes back both times.
    AnswerSaveQuestion(IDCANCEL);
    EXPECT_EQ(TextOf(editor_, IDC_EDITOR_FILE), folder_ / "small.kjs");
    OpenByName("letter");
    AnswerSaveQuestion(IDNO);
    EXPECT_EQ(Messages().at(0), "Syntax error: line 1 Error#: 204h - Dear Ann");
    EXPECT_EQ(TextOf(editor_, IDC_EDITOR_FILE), folder_ / "small.kjs");

    OpenByName("missing");
    AnswerSaveQuestion(IDNO);
    EXPECT_EQ(AnswerMessageBox("Are You Sure ?", IDYES), "Start New Script ?");
    // Agreeing to a new script is not yet final: cancelling its settings sheet brings back the
    // script that was open, with its edits.
    Click(WaitForWindow("Global Settings"), IDCANCEL);
    Settle(editor_);
    EXPECT_EQ(Steps(), kChangedSteps);

    folder_.Write("next.kjs", "Script\r\nScriptEnd\r\n");
    OpenByName("next");
    // The file field already says "next" when Yes is answered. The save must still go to
    // small.kjs, otherwise next.kjs would be overwritten before it is read.
    AnswerSaveQuestion(IDYES);
    EXPECT_EQ(Steps(), Lines{"  Global Settings"});
    EXPECT_EQ(folder_.Read("next.kjs"), "Script\r\nScriptEnd\r\n");
    EXPECT_EQ(folder_.Read("small.kjs")->find("DEL b"), std::string::npos);
}

TEST_F(ScriptEditorWindow, ARequestToCloseWaitsForAnOpenDialog) {
    OpenAndChangeSmallScript();
    Select("CONNECT a");
    Click(editor_, IDC_EDITOR_EDIT);
    const HWND dialog = WaitForWindow("Connect to Host");
    // The request arrives while the dialog of a step is open. The editor closes only after that
    // dialog has ended, and then still asks about the changes.
    Request(SCRIPT_REQUEST_CLOSE);
    Choose(dialog, IDC_CONNECT_MODE, 2);
    SaveScreenshot(dialog, "step-connect-local");
    Click(dialog, ZWL_IDOK);
    AnswerSaveQuestion(IDYES);
    EXPECT_TRUE(WaitUntilClosed(editor_));
    // The empty line between Connect and ConnectEnd is the blank row left by the deleted step.
    EXPECT_NE(folder_.Read("small.kjs")->find("Connect /Mode=Guest\r\n\r\nConnectEnd"), std::string::npos);
}

TEST_F(ScriptEditorWindow, DeletingTheRootStartsAfresh) {
    OpenAndChangeSmallScript();
    Select(folder_ / "small.kjs");
    Click(editor_, IDC_EDITOR_DELETE);
    AnswerMessageBox("Are You Sure ?", IDYES);
    Settle(editor_);
    EXPECT_EQ(TreeLines(editor_, IDC_EDITOR_TREE), Lines{});
    // Joining the two texts checks in one go that both fields are empty.
    EXPECT_EQ(TextOf(editor_, IDC_EDITOR_FILE) + TextOf(editor_, IDC_EDITOR_COMMENT), "");
    EXPECT_FALSE(IsEnabled(editor_, IDC_EDITOR_SAVE));
}

// The scripts that the manuals show, and the samples: a reader opens them in the editor as they stand.
TEST_F(ScriptEditorWindow, TheScriptsOfTheManualsOpenWithoutErrors) {
    struct Example {
        std::string source;
        std::string text;
    };
    std::vector<Example> examples;
    const auto addExamplesOf = [&](const std::string& manual) {
        const std::string text = ReadWholeFile(CheckoutPath(manual)).value();
        constexpr std::string_view kOpening = "```kjs\n";
        // Steps from one opening fence to the next. With a fence found at 100, the script starts
        // at 107, and a closing fence at 150 gives 43 characters. If the closing fence is missing,
        // the length becomes huge and substr stops at the end of the text.
        for (size_t at = 0; (at = text.find(kOpening, at)) != std::string::npos;) {
            at += kOpening.size();
            examples.push_back({manual, text.substr(at, text.find("```", at) - at)});
        }
    };
    addExamplesOf("README.md");
    WIN32_FIND_DATAA found;
    for (const char* pattern : {"docs\\*.md", "samples\\*.kjs"}) {
        const HANDLE search = FindFirstFileA(CheckoutPath(pattern).c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << pattern;
        do {
            // The search returns bare file names, so the folder is taken from the pattern:
            // "docs\*.md" gives "docs\" with the name after it.
            const std::string name =
                std::string(pattern).substr(0, std::string_view(pattern).find('\\') + 1) + found.cFileName;
            if (name.ends_with(".md"))
                addExamplesOf(name);
            else
                examples.push_back({name, ReadWholeFile(CheckoutPath(name)).value()});
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Without a minimum, a search that finds no examples would let the test pass with nothing
    // checked.
    ASSERT_GE(examples.size(), 5u);

    // The one manual example that the editor cannot open says so above itself.
    constexpr std::string_view kHostStatementOutsideBlock = "DEL \"C:\\Reports\\*.tmp\" /Guest";
    for (const Example& example : examples) {
        folder_.Write("example.kjs", example.text);
        Open("example.kjs");
        const Lines messages = Messages();
        // This example must give error 302h; for the others a single line with 0 errors is the
        // whole message list.
        if (example.text.find(kHostStatementOutsideBlock) != std::string::npos)
            EXPECT_THAT(messages, testing::Contains(testing::HasSubstr("302h"))) << example.text;
        else
            EXPECT_EQ(messages, Lines{"Complete with 0 errors"}) << example.source << ":\n" << example.text;
        // The next round replaces editor_, so this window has to be gone before that.
        Click(editor_, ZWL_IDCANCEL);
        EXPECT_TRUE(WaitUntilClosed(editor_));
    }
}

class ScriptEditorRuns : public ScriptEditorWindow {
protected:
    void WriteScript(Lines body) {
        // SET Log=None comes before the caller's lines, so these runs write no log. The list was
        // passed by value and can be changed here.
        body.insert(body.begin(), {"Script", "SET Log=None"});
        folder_.Write("run.kjs", Joined(body) + "ScriptEnd\r\n");
    }
};

TEST_F(ScriptEditorRuns, ANewScriptIsSavedOpenedAgainAndRunAndItsLogShown) {
    const std::string source = folder_.Write("from\\a b.txt", "payload");
    const std::string target = folder_ / "to\\a b.txt";
    const std::string log = folder_ / "run.log";
    folder_.MakeFolder("to");

    Open("new");
    // No new.kjs exists yet, so the editor first asks whether to start a new script.
    AnswerMessageBox("Are You Sure ?", IDYES);
    HWND dialog = WaitForWindow("Global Settings");
    Settle(dialog);
    SelectPage(dialog, 3);
    Type(dialog, IDC_ADVANCED_LOG_FILE, log);
    Click(dialog, IDOK);
    Settle(editor_);
    Type(editor_, IDC_EDITOR_COMMENT, "Copies one file");

    Add(IDC_EDITOR_SCRIPT_PALETTE, kConnectRow);
    dialog = WaitForWindow("Connect to Host");
    Choose(dialog, IDC_CONNECT_MODE, 2);
    Click(dialog, ZWL_IDOK);
    Settle(editor_);
    // No Select is needed: once the connect step is in, Add offers the palette for steps inside
    // the block.
    Add(IDC_EDITOR_BLOCK_PALETTE, kCopyRow);
    dialog = WaitForWindow("Copy dialog");
    Settle(dialog);
    Type(dialog, IDC_GENERAL_SOURCE, source);
    Type(dialog, IDC_GENERAL_TARGET, target);
    Click(dialog, IDOK);
    Click(editor_, IDC_EDITOR_SAVE);
    // Right after a save nothing is left to ask about, so Cancel closes the editor directly.
    Click(editor_, ZWL_IDCANCEL);
    ASSERT_TRUE(WaitUntilClosed(editor_));

    // A new script spells out its global settings, including those that the test never touched,
    // and COPY gets /H without a click. Paths are quoted because their names contain blanks.
    EXPECT_EQ(folder_.Read("new.kjs"), Joined({";Copies one file",
                                               ";*************************",
                                               "Script",
                                               "SET Copy=G_H",
                                               "SET Delta=Yes",
                                               "SET CrashRecovery=Yes",
                                               "SET OverwriteExisting=Yes",
                                               "SET OverwriteSystem=Yes",
                                               "SET OverwriteReadOnly=Yes",
                                               "SET OverwriteHidden=Yes",
                                               "SET OnComError=NextHost",
                                               "SET OnError=NextFile",
                                               "SET AtEnd=None",
                                               "SET UnloadGuest=No",
                                               "SET LogAppend=No",
                                               "SET Log=\"" + log + '"',
                                               "",
                                               "",
                                               "Connect /Mode=Guest",
                                               "COPY  \"" + source + "\" \"" + target + "\"  /H",
                                               "ConnectEnd",
                                               "ScriptEnd"}));

    Open("new");
    Command(editor_, IDC_EDITOR_RUN);
    ASSERT_TRUE(WaitForLastMessage("Script ended successfully.")) << Joined(Messages());
    EXPECT_EQ(ReadWholeFile(target), "payload");

    ASSERT_TRUE(WaitUntil([&] { return Exists(log); }));
    // The viewer is modal as well, so its return value is collected through a future after the
    // window has been closed.
    auto closed = ui_->Start([&] { return QovLogDialog(nullptr, log.c_str()); });
    const HWND viewer = WaitForWindow("QOV Log Viewer - " + log);
    Settle(viewer);
    EXPECT_NE(Joined(TreeLines(viewer, IDC_LOG_TREE)).find("      Copy "), std::string::npos);
    Click(viewer, ZWL_IDCANCEL);
    EXPECT_EQ(closed.get(), 4301u);
}

TEST_F(ScriptEditorRuns, RunAtOnceClosesTheEditorAndPassesOnUnloadGuest) {
    WriteScript({"SET UnloadGuest=Yes"});
    Open("run", SCRIPT_OPEN_RUN);
    ASSERT_TRUE(WaitUntilClosed(editor_));
    // Both runs use the same run.kjs, so it is rewritten only after the first editor has closed.
    WriteScript({});
    Open("run", SCRIPT_OPEN_RUN);
    ASSERT_TRUE(WaitUntilClosed(editor_));
    // The reports of both runs are in one list. They differ in the last action: CLOSE when the
    // script says UnloadGuest=Yes, FINISHED when it does not.
    EXPECT_EQ(Actions(),
              (ActionList{SCRIPT_ACTION_RUN, SCRIPT_ACTION_READY, SCRIPT_ACTION_DESTROY, SCRIPT_ACTION_CLOSE,
                          SCRIPT_ACTION_RUN, SCRIPT_ACTION_READY, SCRIPT_ACTION_DESTROY, SCRIPT_ACTION_FINISHED}));
}

TEST_F(ScriptEditorRuns, RunAtOnceWithoutAScriptIsNoSuccess) {
    folder_.Write("letter.kjs", "Dear Ann\r\n");
    Open("letter", SCRIPT_OPEN_RUN);
    // The editor stays open with the message and reports no action, so the application cannot take
    // this for a finished run.
    EXPECT_TRUE(WaitForLastMessage("Script Error 6 : Script not initialized."));
    EXPECT_EQ(Actions(), ActionList{});
}

TEST_F(ScriptEditorRuns, ALineThatDoesNotParseIsNotPassedOver) {
    WriteScript({"COPPY a b"});
    Open("run");
    Command(editor_, IDC_EDITOR_RUN);
    // The file opens in spite of the error, but running it must stop at the bad line instead of
    // skipping it.
    EXPECT_TRUE(WaitForLastMessage("Script Error 1 : Syntax error.")) << Joined(Messages());
}

TEST_F(ScriptEditorRuns, AFailureIsListedWithItsExtendedError) {
    WriteScript({"CONNECT missing.kjc", "ConnectEnd"});
    Open("run");
    Command(editor_, IDC_EDITOR_RUN);
    EXPECT_TRUE(WaitForLastMessage("Script Error 81 : Communication Error. Extended error code : 2"))
        << Joined(Messages());
}

TEST_F(ScriptEditorRuns, TheApplicationsCloseRequestCancelsARunAndKeepsTheEditor) {
    // A delay of ten hours keeps the run going until the test ends it.
    WriteScript({"WAIT 10:00:00 /Delay"});
    Open("run");
    Command(editor_, IDC_EDITOR_RUN);
    Settle(WaitForWindow("File Manager - Transfer Status"));
    EXPECT_FALSE(IsWindowVisible(editor_));
    // During a run the request cancels only the run: the editor, hidden until then, comes back
    // with the message and is not closed.
    Request(SCRIPT_REQUEST_CLOSE);
    EXPECT_TRUE(WaitForLastMessage("Script Error 5 : Command cancelled.")) << Joined(Messages());
    EXPECT_TRUE(IsWindowVisible(editor_));
}

TEST_F(ScriptEditorRuns, TheEditorMayBeDestroyedDuringARun) {
    WriteScript({"WAIT 10:00:00 /Delay"});
    Open("run", SCRIPT_OPEN_RUN);
    const HWND sheet = WaitForWindow("File Manager - Transfer Status");
    Settle(sheet);
    // The editor goes away under a running script; the status window must then close by itself,
    // long before the delay is over.
    ui_->Call([this] { DestroyWindow(editor_); });
    EXPECT_TRUE(WaitUntilClosed(sheet));
    // The UI side is taken down before the list is read, so that anything reported on the way out
    // is compared too.
    ui_.reset();
    EXPECT_EQ(Actions(), (ActionList{SCRIPT_ACTION_RUN, SCRIPT_ACTION_DESTROY, SCRIPT_ACTION_FINISHED}));
}

}  // namespace
}  // namespace qov::test
