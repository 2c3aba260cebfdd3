// The status sheet against a serving qovhost.
#include <gmock/gmock.h>
#include <rurov.h>

#include "common/basics/fixed_text.h"
#include "engine/app/options.h"
#include "fixtures/connect_answer.h"
#include "module/start.h"
#include "qov/browse.h"
#include "qov/qov.h"
#include "qov/script.h"
#include "script/resource_ids.h"
#include "status/resource_ids.h"
#include "status/session.h"
#include "support/files.h"
#include "support/process.h"
#include "support/random_bytes.h"
#include "support/relay.h"
#include "support/window_kit.h"
#include "zwl/dialog.h"

namespace qov::test {
namespace {

using Texts = std::vector<std::string>;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr char kCaption[] = "File Manager - Transfer Status";

std::string AddressText(const std::string& endpoint) {
    PxrAddress address{};
    PxrAddressFromEndpoint(endpoint.c_str(), &address);
    char text[PXR_ADDRESS_TEXT_SIZE];
    PxrAddressToText(&address, text);
    return text;
}

// The hosts that scripts asked for. All but the first are answered with `reachable`.
Texts calledHosts;
// Has to be set before the script starts, because AnswerConnect reads it while the script runs.
std::string reachable;

// Notes the gateway if there is one, or else the host. The name is added before the answer is
// posted, so the size is 1 exactly for the first request, and the flag is true for that one alone.
void AnswerConnect(const QovAppMsg& request) {
    calledHosts.push_back(request.connect.gateway[0] ? request.connect.gateway : request.connect.host);
    PostConnectAnswer(request.connect.window, NewConnectAnswer(reachable), calledHosts.size() == 1);
}

// The callback given to QovInit. It grants reading and writing, offers TCP as the one transport,
// and passes connect requests on to AnswerConnect.
uint32_t QOV_CALL Application(QovAppMsg* message) {
    if (message->command == QOV_CMD_RIGHTS)
        message->rights = {.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE};
    if (message->command == QOV_CMD_TRANSPORTS)
        message->transports[0] = {.name = "TCP", .id = PXR_ADDRESS_TCP};
    if (message->command == QOV_CMD_CONNECT)
        AnswerConnect(*message);
    return 0;
}

// Writes each change as a sign, the pane number and the path: "+1" and a target path for a copied
// item, "-0" and a source path for a removed one. The tests compare these strings.
struct Panes final : PaneObserver {
    void PaneAddCopiedItem(std::string_view, std::string_view target, std::string&, uint8_t pane, uint8_t) override {
        changes.push_back("+" + std::to_string(pane) + std::string(target));
    }
    void PaneRemovePath(std::string_view path, uint8_t pane) override {
        changes.push_back("-" + std::to_string(pane) + std::string(path));
    }
    void PaneWriteFailed(std::string_view, uint8_t) override {}

    Texts changes;
};

// Runs the sheet on a UI thread of its own while the test thread watches and clicks its controls.
// Traffic passes through the relay, so that a test can stall it, and the session lasts through a
// test, so that several transfers can share it.
struct StatusSheet : testing::Test {
    void SetUp() override {
        // The owner window is created on the UI thread because a window belongs to the thread that
        // made it, and only that thread can destroy it.
        ui.Call([&] {
            QovProcessAttach(GetModuleHandleA(nullptr));
            QovInitBlock block{.version = QOV_VERSION,
                               .callback = Application,
                               .callbackMask = QOV_MASK_CONNECT | QOV_MASK_RIGHTS,
                               .role = QOV_ROLE_GUEST};
            QovInit(&block);
            Options().logEnabled = false;
            session.owner = CreateWindowA(WC_STATICA, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                          nullptr, nullptr, nullptr, nullptr);
        });
        session.panes = &panes;
    }

    void TearDown() override {
        // Also runs after a test that has closed the session itself, so SessClose has to bear a
        // second call.
        ui.Call([&] { SessClose(session); });
    }

    TransferRequest Request(TransferCommand command, std::vector<TransferEntry> entries) const {
        // Without entries the request is for everything in the folder, by the mask "*.*". With
        // entries the paths name just the folders, and the entries say what to take.
        const std::string mask = entries.empty() ? "*.*" : "";
        return {.command = command,
                .includeSubfolders = true,
                .sourcePath = from / mask,
                .targetPath = to / mask,
                .entries = entries,
                .isFolder = true,
                .localPeer = "QOV-LOCAL",
                .remotePeer = AddressText(relay.Address()),
                .remoteName = "Host",
                .compression = 1};
    }

    // The parameter takes its type from the session, so it accepts a TransferRequest as well as a
    // ScriptRequest.
    void Start(decltype(QvSession::request) request) {
        session.request = std::move(request);
        // TransferStatusSheet returns only when the sheet closes, so its result arrives through
        // the future. A future gives its value once: each Start needs one `answer.get()`, made
        // directly or by Dismiss.
        answer = ui.Start([&] { return TransferStatusSheet(session); });
    }

    // The sheet is still open on return, for the caller to inspect and then Dismiss.
    HWND RunToItsEnd(decltype(QvSession::request) request) {
        Start(std::move(request));
        const HWND sheet = WaitForWindow(kCaption);
        EXPECT_TRUE(WaitForText(sheet, IDC_STATUS_COMMAND, "Transfer ended."));
        return sheet;
    }

    void Dismiss(HWND sheet) {
        // OK stays disabled while the script runs, and a click before that would be lost.
        EXPECT_TRUE(WaitUntil([=] { return IsEnabled(sheet, IDOK); }));
        Click(sheet, IDOK);
        EXPECT_EQ(answer.get(), ZWL_IDOK);
    }

    // A copy that gets stuck in the middle of its file, whose name is too long for the page.
    HWND StartStalledCopy() {
        // 24 MiB, of which the relay lets 3 MiB through before it stalls, so the file is well
        // under way but far from done.
        constexpr size_t kSize = 24 << 20;
        const std::string name = "a file with a name that takes up more room than the page has for it.bin";
        from.Write(name, RandomBytes(kSize));
        // The totals come from the session, not from the request, so they have to match the file
        // written above.
        session.source = {1, kSize};
        relay.StallAfter(kSize / 8);
        Start(Request(TransferCommand::Copy, {{name}}));
        const HWND sheet = WaitForWindow(kCaption);
        EXPECT_TRUE(WaitUntil([&] { return relay.Stalled(); }));
        return sheet;
    }

    static Texts Statements(HWND sheet, int tree) {
        Texts lines = TreeLines(sheet, tree);
        // Keeps the rows that name a path at the guest, which are the statements, and drops those
        // of files and groups.
        std::erase_if(lines, [](const std::string& line) { return line.find("   Guest:\"") == line.npos; });
        return lines;
    }

    // The order matters: the relay needs the port of a host that already runs. Destruction goes
    // the other way, so the UI thread ends before the session and the panes that its calls use.
    HostProcess host;
    Relay relay{host.Port()};
    TempDir from, to;
    Panes panes;
    QvSession session;
    std::future<int> answer;
    UiThread ui;
};

TEST_F(StatusSheet, CopiesShowsTheTotalsAndKeepsTheSessionsHistory) {
    for (const char* name : {"a.txt", "b.txt", "sub\\1", "sub\\2", "sub\\3"})
        from.Write(name, RandomBytes(1000));
    session.source = {5, 5000};
    HWND sheet = RunToItsEnd(Request(TransferCommand::Copy, {{"a.txt"}, {"b.txt"}, {"sub", true}}));
    EXPECT_EQ(to.Contents(), from.Contents());
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_FILES_DONE), "5");
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_FILES_TOTAL), "5");
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_BYTES_DONE), "5,000");
    EXPECT_EQ(TextOf(sheet, IDC_CHANNEL_0 + CHANNEL_DIRECTION), "Sent");
    // A plain copy runs in one direction, so the second channel stays hidden.
    EXPECT_FALSE(IsShown(sheet, IDC_CHANNEL_1));
    EXPECT_THAT(panes.changes, testing::IsSupersetOf({"+1" + to / "a.txt", "+1" + to / "sub\\3"}));
    Dismiss(sheet);

    // The same pointer after the second transfer shows that the session kept its script context
    // instead of making a new one.
    const ScriptContext* const kept = session.script;
    from.Write("c.txt", "c");
    sheet = RunToItsEnd(Request(TransferCommand::Move, {{"c.txt"}}));
    EXPECT_EQ(session.script, kept);
    EXPECT_THAT(Statements(sheet, IDC_STATUS_HISTORY), ElementsAre(StartsWith("MOVE")));
    const Texts all = Statements(sheet, IDC_STATUS_SESSION_HISTORY);
    // Three COPY statements, one for each entry of the first request, and the MOVE. The other tree
    // holds the MOVE alone, as it shows only the latest transfer.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_THAT(all.back(), testing::ContainsRegex(R"(\(\d\d-\d\d-\d\d\d\d \d\d:\d\d\)$)"));
    EXPECT_EQ(panes.changes.back(), "-0" + from / "c.txt");
    SelectPage(sheet, 2);
    // Scrolling to these rows opens the branches above them, so that the screenshot shows them.
    for (const TreeNode& node : TreeNodes(sheet, IDC_STATUS_SESSION_HISTORY)) {
        if (node.depth == 2 && !node.text.starts_with("SET"))
            TreeView_EnsureVisible(Control(sheet, IDC_STATUS_SESSION_HISTORY), node.item);
    }
    SaveScreenshot(sheet, "status_history");
    Dismiss(sheet);
}

TEST_F(StatusSheet, RepeatedSynchronizeSkipsByTimestamp) {
    from.Write("here.txt", "here");
    to.Write("there.txt", "there");
    HWND sheet = RunToItsEnd(Request(TransferCommand::Sync, {}));
    EXPECT_EQ(TextOf(sheet, IDC_STATUS_FILES_LABEL), "Estimated files :");
    EXPECT_EQ(TextOf(sheet, IDC_CHANNEL_1 + CHANNEL_BYTES_LABEL), "Bytes received :");
    SaveScreenshot(sheet, "status_sync");
    Dismiss(sheet);
    EXPECT_EQ(to.Contents(), from.Contents());

    // Both sides are now alike, so the same request finds nothing to copy.
    sheet = RunToItsEnd(Request(TransferCommand::Sync, {}));
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Contains(HasSubstr("(Skipped due to timestamp)")));
    Dismiss(sheet);
}

// Such as "C:\Demo\Source\Letters\alan.txt" on both sides.
TEST_F(StatusSheet, TheRowOfASkippedFileFitsTheHistory) {
    constexpr size_t kDemoPath = sizeof "C:\\Demo\\Source\\Letters\\alan.txt" - 1;
    // The count of 'a' brings the full path to the 31 characters of the example. "Letters\.txt"
    // takes 12 of them, so the part before it may have at most 19; if it has 15, four letters are
    // added. Beyond 19 the unsigned subtraction would wrap round.
    const std::string name = "Letters\\" + std::string(kDemoPath - (from / "Letters\\.txt").size(), 'a') + ".txt";
    from.Write(name, "here");
    // This run only puts the file on both sides, so that the next one skips it.
    Dismiss(RunToItsEnd(Request(TransferCommand::Sync, {})));

    const HWND sheet = RunToItsEnd(Request(TransferCommand::Sync, {}));
    SelectPage(sheet, 1);
    const HWND tree = Control(sheet, IDC_STATUS_HISTORY);
    // Every row has to be opened before the style is checked, since the tree gets its horizontal
    // scroll bar from the rows on show.
    for (const TreeNode& node : TreeNodes(sheet, IDC_STATUS_HISTORY))
        TreeView_EnsureVisible(tree, node.item);
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Contains(HasSubstr(name + "\"  (Skipped due to timestamp)")));
    SaveScreenshot(sheet, "status_history_skipped");
    EXPECT_FALSE(GetWindowLongA(tree, GWL_STYLE) & WS_HSCROLL) << "a row is wider than the history";
    Dismiss(sheet);
}

TEST_F(StatusSheet, ConfirmedOverwriteIsOneCopiedFile) {
    from.Write("a.txt", "new content");
    // The target exists and is read-only, so the prompt appears in the middle of the run.
    // RunToItsEnd would wait in vain for the end, hence Start and a click.
    SetFileAttributesA(to.Write("a.txt", "old").c_str(), FILE_ATTRIBUTE_READONLY);
    Start(Request(TransferCommand::Copy, {{"a.txt"}}));
    Click(WaitForWindow("File Manager - Overwrite"), IDC_PROMPT_OVERWRITE);
    const HWND sheet = WaitForWindow(kCaption);
    EXPECT_TRUE(WaitForText(sheet, IDC_STATUS_COMMAND, "Transfer ended."));
    EXPECT_EQ(to.Read("a.txt"), "new content");
    // Exactly two rows: the attempt that led to the prompt leaves none of its own.
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), ElementsAre(StartsWith("COPY"), StartsWith("  Copy ")));
    Dismiss(sheet);
}

TEST_F(StatusSheet, CancelWaitsForTheScriptAndTheNextCopyWorks) {
    const HWND sheet = StartStalledCopy();
    EXPECT_TRUE(WaitUntil([&] { return !TextOf(sheet, IDC_CHANNEL_0 + CHANNEL_RATE).empty(); }));
    EXPECT_FALSE(IsEnabled(sheet, IDOK));
    SaveScreenshot(sheet, "status_progress");
    SelectPage(sheet, 1);
    SaveScreenshot(sheet, "status_history_running");
    SelectPage(sheet, 0);

    // Minimizing the sheet takes the owner along and enables it, and restoring the sheet disables
    // the owner again.
    ShowWindow(sheet, SW_MINIMIZE);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(session.owner) && IsWindowEnabled(session.owner); }));
    ShowWindow(session.owner, SW_RESTORE);
    ShowWindow(sheet, SW_RESTORE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(session.owner); }));

    // The sheet waits for the script however often it is asked.
    Click(sheet, IDCANCEL);
    Click(sheet, IDCANCEL);
    EXPECT_TRUE(IsWindow(sheet));
    // The script is held up in the stalled transfer, and the cancel takes effect once data flows
    // again.
    relay.Resume();
    EXPECT_EQ(AnswerMessageBox("QOV Error"), "Transfer cancelled");
    // The sheet still closes with OK after a cancel; it is `session.result` that tells the two
    // apart.
    Dismiss(sheet);
    EXPECT_EQ(session.result, QovResult::Cancelled);

    from.Write("small.txt", "small");
    Dismiss(RunToItsEnd(Request(TransferCommand::Copy, {{"small.txt"}})));
    EXPECT_EQ(to.Read("small.txt"), "small");
}

TEST_F(StatusSheet, FailedConnectIsShownReturnedAndNotKept) {
    from.Write("a.txt", "a");
    // The sheet closes by itself from here on, so the test takes the answer directly and never
    // calls Dismiss.
    session.closeOnFinish = true;
    TransferRequest unreachable = Request(TransferCommand::Copy, {{"a.txt"}});
    // No listener is expected on port 1, so the connection is refused.
    unreachable.remotePeer = AddressText("127.0.0.1:1");
    Start(unreachable);
    EXPECT_EQ(AnswerMessageBox("QOV Error"), "Script Error : Communication Error.");
    EXPECT_EQ(answer.get(), ZWL_IDCANCEL);
    EXPECT_EQ(session.result, QovResult::CommError);

    Start(Request(TransferCommand::Copy, {{"a.txt"}}));
    answer.get();
    EXPECT_EQ(session.result, QovResult::Ok);
    EXPECT_EQ(to.Read("a.txt"), "a");

    // One entry leads out of the source folder. The error names it, and "a.txt", though listed
    // first, is not moved either.
    Start(Request(TransferCommand::Move, {{"a.txt"}, {"..\\b"}}));
    EXPECT_THAT(AnswerMessageBox("QOV Error"), HasSubstr("..\\b"));
    answer.get();
    EXPECT_TRUE(from.Has("a.txt"));
}

TEST_F(StatusSheet, OwnerThatClosesTakesARunningSheetWithIt) {
    // The copy is never resumed, so closing the session has to end it without help from the host.
    StartStalledCopy();
    ui.Call([&] {
        SessClose(session);
        DestroyWindow(session.owner);
    });
    // Returns only if the sheet has left its message loop; otherwise the test hangs here.
    answer.get();
    EXPECT_EQ(session.result, QovResult::Cancelled);
    EXPECT_EQ(session.sheet, nullptr);
}

TEST_F(StatusSheet, ScriptVisitsARangeAndShowsNoPassword) {
    using Kind = ScriptStepKind;
    const std::string password = "0123456789ABCDEF0123456789ABCDEF", log = from / "run.log";
    reachable = AddressText(host.Address());
    // The list is global and its size decides which call fails, so names left from before would
    // spoil the first answer.
    calledHosts.clear();
    from.Write("a.txt", "a");
    // Three hosts in turn write the same target file, so the later copies have to overwrite it.
    const ScriptStep copy{Kind::Copy, "COPY \"" + from / "a.txt" + "\" \"" + to / "a.txt" + "\" /OverwriteExisting"};
    const ScriptStep connect{
        Kind::Connect,
        "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"127.0.0.254-127.0.1.1\" /LoginPassword=\"" + password + '"',
        {copy}};
    const HWND sheet = RunToItsEnd(ScriptRequest{
        "range.kjs", {{Kind::Set, "SET OnComError=NextHost"}, {Kind::Set, "SET Log=\"" + log + '"'}, connect}});

    // The range carries over into the third number: 254, 255, then 1.0 and 1.1. The first host
    // fails, OnComError=NextHost moves on, and the other three each make one copy.
    EXPECT_THAT(calledHosts, ElementsAre("127.0.0.254", "127.0.0.255", "127.0.1.0", "127.0.1.1"));
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Contains(StartsWith("    Copy ")).Times(3));
    EXPECT_THAT(TreeLines(sheet, IDC_STATUS_HISTORY), Not(Contains(HasSubstr(password))));
    EXPECT_FALSE(IsEnabled(sheet, IDC_STATUS_END_SESSION));
    Dismiss(sheet);
    EXPECT_EQ(session.result, QovResult::Ok);
    // The log may still be open when the sheet has closed, so its closing record is awaited before
    // the content is judged.
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(log).value_or("").find("LWR CLOSE") != std::string::npos; }));
    EXPECT_THAT(*ReadWholeFile(log), testing::AllOf(HasSubstr("range.kjs"), Not(HasSubstr(password))));

    // This sheet closes without a click, so the answer is taken directly.
    Start(ScriptRequest{"unload.kjs", {{Kind::Set, "SET UnloadGuest=Yes"}}});
    answer.get();
    EXPECT_TRUE(session.unloadGuest && session.endSession);
}

TEST_F(StatusSheet, ScriptThatRestartsRunsAgainUntilCancelled) {
    Start(ScriptRequest{"again.kjs", {{ScriptStepKind::Set, "SET AtEnd=Restart"}}});
    const HWND sheet = WaitForWindow(kCaption);
    // Each run adds its SET row to the same history, so three rows prove at least two restarts.
    EXPECT_TRUE(WaitUntil([&] {
        return std::ranges::count_if(TreeLines(sheet, IDC_STATUS_HISTORY),
                                     [](const std::string& line) { return line.ends_with("SET AtEnd=Restart"); }) >= 3;
    }));
    // The script would start over for ever, so the cancel is what lets OK become enabled for
    // Dismiss.
    Click(sheet, IDCANCEL);
    Dismiss(sheet);
    EXPECT_EQ(session.result, QovResult::Cancelled);
}

}  // namespace
}  // namespace qov::test
