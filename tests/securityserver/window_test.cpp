// The status sheet and the data-source dialog.
#include "qov/window.h"

#include <gmock/gmock.h>

#include "securityserver/group.h"
#include "securityserver/resource_ids.h"
#include "securityserver/windows/odbc.h"
#include "support/window_kit.h"

namespace qov::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kSheet[] = "Halvo Security Server Status";
constexpr char kSetupDialog[] = "Halvo Security Server Setup";
constexpr char kRunning[] = "Security Server running.";

// Drives the windows from the test while the library runs them on ui. An open setup dialog keeps
// KvrServer from returning, so its result comes through outcome, and outcome.get() has to follow
// the click that closes the dialog.
class SecurityWindows : public HostedGroup {
protected:
    HWND ShowSheet() {
        ui.Call([&] { return Run(KVR_SERVER_SHOW_STATUS); });
        return WaitForWindow(kSheet);
    }

    HWND OpenSetup() {
        outcome = ui.Start([&] { return KvrServer(&setup); });
        return WaitForWindow(kSetupDialog);
    }

    // The status sheet and the setup dialog have captions that begin with the same words, so this
    // relies on a match of the whole caption. The text is read first because the click closes the
    // message.
    static std::string Dismiss() {
        const HWND message = WaitForWindow("Halvo Security Server");
        const std::string text = TextOf(message, 1000);
        Click(message, ZWL_IDOK);
        return text;
    }

    static void ClickColumn(HWND sheet, int column) {
        const HWND list = Control(sheet, IDC_KVR_SERVERS);
        // A click on a header reaches the list's parent as this notification, with no item, hence
        // -1. SendMessageA returns after the page has handled it, so the new order can be read at
        // once.
        NMLISTVIEW click = {.hdr = {list, IDC_KVR_SERVERS, LVN_COLUMNCLICK}, .iItem = -1, .iSubItem = column};
        SendMessageA(GetParent(list), WM_NOTIFY, IDC_KVR_SERVERS, reinterpret_cast<LPARAM>(&click));
    }

    static KvrAddress Peer(const char* name, KvrState state) {
        return PeerRecord(name, state, KvrGroupIdOfKey(GroupKeys().publicKey, 0).value());
    }

    KvrSetup setup = MakeSetup("ALPHA", KVR_SERVER_DB_SETUP);
    std::future<uint32_t> outcome;
    // Declared last and so destroyed first, while setup and outcome, which its work uses, still
    // exist.
    UiThread ui;
};

TEST_F(SecurityWindows, TheSheetFollowsTheServersAndSortsThem) {
    const HWND sheet = ShowSheet();
    EXPECT_EQ(TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)), 2);
    EXPECT_TRUE(WaitForText(sheet, IDC_KVR_STATUS2, "Not Initialized."));
    EXPECT_EQ(TextOf(sheet, IDC_KVR_GROUP_ID), "-");

    ASSERT_TRUE(Start());
    EXPECT_TRUE(WaitForText(sheet, IDC_KVR_STATUS2, kRunning));
    EXPECT_EQ(TextOf(sheet, IDC_KVR_GROUP_ID), kGroupIdDigits);
    EXPECT_THAT(TextOf(sheet, IDC_KVR_PUBLIC_KEY), testing::StartsWith("-----BEGIN PUBLIC KEY-----\r\nMII"));
    SaveScreenshot(sheet, "security_status");

    KvrAddress lost = Peer("GAMMA", KVR_STATE_ERROR);
    lost.error = KVR_ERR_CONNECTION_LOST;
    Process(KvrMakeRequest(KVR_CMD_STATE, BytesOf(lost)));
    SelectPage(sheet, 1);
    // Sorts by status: Error, Security, Unknown. The second click on the same column turns the
    // order round, which puts BETA, still unknown, first and GAMMA, in error, last.
    ClickColumn(sheet, 2);
    EXPECT_THAT(ListColumn(sheet, IDC_KVR_SERVERS, 2), ElementsAre("Error : Connection lost.", kRunning, "Unknown."));
    ClickColumn(sheet, 2);
    EXPECT_THAT(ListColumn(sheet, IDC_KVR_SERVERS), ElementsAre("BETA", "ALPHA", "GAMMA"));
    SaveScreenshot(sheet, "security_list");

    SelectPage(sheet, 0);
    auto order = KvrMakeRequest(KVR_CMD_KILL, BytesOf(Peer("BETA", KVR_STATE_NOT_RUNNING)));
    order.insert(order.end(), {'b', 'y', 'e', '\0'});
    Process(order);
    EXPECT_TRUE(WaitForText(sheet, IDC_KVR_STATUS3, "Security Server: BETA. Message : bye."));
    // Read without a wait, so this line must be set no later than the one waited for above.
    EXPECT_EQ(TextOf(sheet, IDC_KVR_STATUS2), "Security Server terminated by other Security Server.");

    EXPECT_EQ(ShowSheet(), sheet);
    ui.Call([&] { return Run(KVR_SERVER_CLOSE_STATUS); });
    EXPECT_TRUE(WaitUntilClosed(sheet));
    EXPECT_TRUE(WaitUntil([&] { return host.Count(KVR_CB_STATUS_CLOSED) == 1; }));
}

TEST_F(SecurityWindows, DebugPagesShowRequestsAndTheTraceButNoPassword) {
    // Set before the sheet opens, since the debug pages, among them page 3, come on top of the
    // usual two.
    SetInProfile("KVR", "Debug", "1");
    ASSERT_TRUE(Start());
    const HWND sheet = ShowSheet();
    SelectPage(sheet, 3);
    User user;
    ASSERT_EQ(user.Begin(), 0u);
    ASSERT_EQ(user.Login(), 0u);
    // Each control character becomes one blank: carriage return and line feed give the two in the
    // middle, the escape the one at the end. The login fails and must be listed all the same.
    ASSERT_NE(user.Login("two\r\nlines\x1B"), 0u);
    Settle(sheet);

    EXPECT_THAT(BoxEntries(sheet, IDC_KVR_REQUEST_LINES),
                ElementsAre(HasSubstr("GstName : alice,"), HasSubstr("GstName : two  lines ,")));
    EXPECT_THAT(BoxEntries(sheet, IDC_KVR_TRACE_LINES), Contains("[KVR:INF KvrLogin end: 0x0. KVR]"));
    for (const int lines : {IDC_KVR_REQUEST_LINES, IDC_KVR_TRACE_LINES})
        EXPECT_THAT(BoxEntries(sheet, lines), Not(Contains(HasSubstr("horse"))));
    SaveScreenshot(sheet, "security_debug");
}

TEST_F(SecurityWindows, PointsGrowWhileBrowsingAndARefusalNamesThePeer) {
    // Static, so that the lambdas can read it without capturing. The peer holds back its reply
    // until this is set, which keeps the sheet in its waiting state long enough to be seen.
    static std::atomic<bool> mayAnswer;
    AddPeer(ListenAsPeer([](std::span<uint8_t> packet) {
        EXPECT_TRUE(WaitUntil([] { return mayAnswer.load(); }));
        // The reply reuses the request: the head is changed in place, the refusing peer's record
        // goes straight behind it, and the length stays the same.
        auto head = ReadRecord<KvrRpcPacket>(packet);
        head.returnCode = KVR_ERR_NOT_LISTED;
        WriteHead(packet, head);
        WriteRecord(packet.subspan(sizeof head), Peer("BETA", KVR_STATE_RUNNING));
        return packet.size();
    }));
    const HWND sheet = ShowSheet();
    // This must return although the peer has not answered, for mayAnswer is set further down.
    ASSERT_EQ(Run(KVR_SERVER_START), 0u);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(sheet, IDC_KVR_STATUS3).starts_with("Please Wait..."); }));

    mayAnswer = true;
    EXPECT_TRUE(WaitForText(sheet, IDC_KVR_STATUS3,
                            "This Halvo Security Server is not listed on Halvo Security Server : BETA."));
    SaveScreenshot(sheet, "security_refused");
}

TEST_F(SecurityWindows, TheDialogKeepsThePasswordUnseenAndNeedsADataSource) {
    SetInProfile("KVR", "DATASOURCENAME", "Accounts");
    setup.dsn[0] = '\0';
    CopyTextCut(setup.password, "stored");
    HWND dialog = OpenSetup();
    EXPECT_EQ(TextOf(dialog, IDC_KVR_DSN), "Accounts");
    EXPECT_TRUE(GetWindowLongA(Control(dialog, IDC_KVR_PASSWORD), GWL_STYLE) & ES_PASSWORD);
    // The box holds 32 characters for the 6 of the stored word, so not even its length shows.
    EXPECT_EQ(GetWindowTextLengthA(Control(dialog, IDC_KVR_PASSWORD)), 32);

    Type(dialog, IDC_KVR_DSN, "  ");
    Click(dialog, ZWL_IDOK);
    EXPECT_EQ(Dismiss(), "Please enter Data Source Name.");
    // A blank name is refused and the dialog stays open for another try. The blanks around this
    // one are cut off before it is stored.
    Type(dialog, IDC_KVR_DSN, " Other ");
    Click(dialog, ZWL_IDOK);
    EXPECT_EQ(outcome.get(), 0u);
    EXPECT_STREQ(setup.dsn, "Other");
    // The password box was not touched, so its filler must not replace the stored password; text
    // typed into it, as below, does.
    EXPECT_STREQ(setup.password, "stored");

    dialog = OpenSetup();
    Type(dialog, IDC_KVR_PASSWORD, "new");
    Click(dialog, ZWL_IDOK);
    outcome.get();
    EXPECT_STREQ(setup.password, "new");
}

TEST_F(SecurityWindows, TheDialogStartsAndStopsTheServerAndLogsOffWhenItFails) {
    const HWND dialog = OpenSetup();
    for (int round = 0; round < 2; ++round) {
        // One button does both: the first click logs on, the second logs off, and the second round
        // shows that the dialog can start the server again.
        Click(dialog, IDC_KVR_LOGON);
        EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS1, kRunning));
        EXPECT_EQ(TextOf(dialog, IDC_KVR_LOGON), "Logoff...");
        EXPECT_FALSE(IsEnabled(dialog, IDC_KVR_DSN) || IsEnabled(dialog, IDC_KVR_CHOOSE_DSN));
        SaveScreenshot(dialog, "security_setup");
        Click(dialog, IDC_KVR_LOGON);
        EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS1, "Security Server not running."));
    }

    Type(dialog, IDC_KVR_DSN, "nowhere");
    Click(dialog, IDC_KVR_LOGON);
    EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS1, "Error : Logon error, check DSN, User ID and Password."));
    EXPECT_TRUE(WaitForText(dialog, IDC_KVR_LOGON, "Logon..."));
    Click(dialog, ZWL_IDCANCEL);
    outcome.get();
    EXPECT_FALSE(setup.loggedOn);
}

// The driver manager is turned off. Wine reads this key afresh for each library, unlike a program's own.
class WithoutODBC : public SecurityWindows {
protected:
    WithoutODBC() { EXPECT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kOverrides, "odbc32", REG_SZ, "", 1), ERROR_SUCCESS); }
    // The registry outlasts the test, and a destructor runs even after a failed ASSERT. A value
    // left behind would take the driver manager from later tests too.
    ~WithoutODBC() override { RegDeleteKeyValueA(HKEY_CURRENT_USER, kOverrides, "odbc32"); }

    // On the server that the application started, as it may say.
    HWND OpenSetupOnRunningServer() {
        EXPECT_TRUE(Start());
        setup.loggedOn = true;
        // OpenSetup would not do: the load error comes up first and has to be dismissed before the
        // dialog is waited for.
        outcome = ui.Start([&] { return KvrServer(&setup); });
        EXPECT_EQ(Dismiss(), "Error loading Database dll.");
        return WaitForWindow(kSetupDialog);
    }

    static constexpr char kOverrides[] = R"(Software\Wine\DllOverrides)";
};

TEST_F(WithoutODBC, TheDialogShowsARunningServer) {
    const HWND dialog = OpenSetupOnRunningServer();
    EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS1, kRunning));
    EXPECT_EQ(TextOf(dialog, IDC_KVR_GROUP_ID), kGroupIdDigits);
    EXPECT_THAT(TextOf(dialog, IDC_KVR_PUBLIC_KEY), testing::StartsWith("-----BEGIN PUBLIC KEY-----\r\nMII"));
    // Without the driver manager there is no logon, whatever the server does: the button is off
    // while it runs and after it stops.
    EXPECT_FALSE(IsEnabled(dialog, IDC_KVR_LOGON));
    SaveScreenshot(dialog, "security_setup_without_odbc");

    Run(KVR_SERVER_STOP);
    EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS1, "Security Server not running."));
    EXPECT_EQ(TextOf(dialog, IDC_KVR_GROUP_ID), "-");
    EXPECT_FALSE(IsEnabled(dialog, IDC_KVR_DSN) || IsEnabled(dialog, IDC_KVR_LOGON));
    SaveScreenshot(dialog, "security_setup_without_odbc_stopped");
    Click(dialog, ZWL_IDCANCEL);
    outcome.get();
}

TEST_F(WithoutODBC, TheDialogLogsOffWhenItsServerEndsByItself) {
    const HWND dialog = OpenSetupOnRunningServer();
    auto order = KvrMakeRequest(KVR_CMD_KILL, BytesOf(Peer("BETA", KVR_STATE_NOT_RUNNING)));
    order.insert(order.end(), {'b', 'y', 'e', '\0'});
    Process(order);
    EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS2, "Security Server: BETA. Message : bye."));
    EXPECT_TRUE(WaitUntil([&] { return !setup.loggedOn; }));
    EXPECT_FALSE(IsEnabled(dialog, IDC_KVR_DSN) || IsEnabled(dialog, IDC_KVR_LOGON));

    // Its thread is gone, so the next start is not refused as one while the server runs.
    EXPECT_EQ(Run(KVR_SERVER_START), 0u);
    EXPECT_TRUE(WaitForText(dialog, IDC_KVR_STATUS1, kRunning));
    Click(dialog, ZWL_IDCANCEL);
    outcome.get();
}

// In another process, which loads the ODBC32.DLL that lies beside it.
TEST_F(SecurityWindows, TheDialogUsesTheDriverManagersPromptAndIsDisabledWithoutIt) {
    const std::string program = InstallHost();
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, R"(Software\Wine\AppDefaults\qovhost.exe\DllOverrides)", "odbc32",
                              REG_SZ, "native", sizeof "native"),
              ERROR_SUCCESS);
    const auto appears = [](const char* caption) {
        // IsWindowVisible gives false for a null window, so one that is not yet made is simply
        // waited for.
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(FindWindowA(nullptr, caption)); })) << caption;
        return FindWindowA(nullptr, caption);
    };

    folder.Write("ODBC32.DLL", ReadWholeFile(BuildPath(R"(tests\prompting_odbc.dll)")).value());
    ChildProcess prompting(program, "security-server ALPHA --listen 127.0.0.1:0");
    HWND dialog = appears(kSetupDialog);
    // SendMessageA returns once the command has been handled, prompt included, so both boxes can
    // be read at once.
    SendMessageA(dialog, WM_COMMAND, IDC_KVR_CHOOSE_DSN, 0);
    EXPECT_EQ(TextOf(dialog, IDC_KVR_DSN), "Chosen");
    EXPECT_EQ(TextOf(dialog, IDC_KVR_USER), "admin");
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    // The process must have ended before its ODBC32.DLL is overwritten, since a loaded library
    // cannot be written to.
    ASSERT_EQ(prompting.Wait(), 0u);

    folder.Write("ODBC32.DLL", ReadWholeFile(BuildPath(R"(tests\ACECLNT.DLL)")).value());
    const ChildProcess without(program, "security-server ALPHA --listen 127.0.0.1:0");
    EXPECT_EQ(TextOf(appears("Halvo Security Server"), 1000), "Error loading Database dll.");
    dialog = FindWindowA(nullptr, kSetupDialog);
    for (const int id : {IDC_KVR_DSN, IDC_KVR_PASSWORD, IDC_KVR_CHOOSE_DSN, IDC_KVR_LOGON, ZWL_IDOK})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
}

TEST_F(SecurityWindows, ConnectionStringsAreReadByWholeKeys) {
    // Keys match whole and in either case, so FILEDSN does not answer for DSN. Braces hide the
    // semicolons and keys inside them, a doubled closing brace stands for one, and an open brace
    // runs to the end. A missing key gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"DSN=a;UID=b", "a"},         {"FILEDSN=f;dsn=a", "a"}, {"FILEDSN=f", ""}, {"PWD={x;DSN=no};; DSN=a;", "a"},
        {"DSN={a;}}b};UID=", "a;}b"}, {"DSN={open", "open"},    {"DSN", ""},       {"", ""},
    };
    for (const auto& [connection, dsn] : cases)
        EXPECT_EQ(KvrDbParseConnect(connection, "DSN"), dsn) << connection;
}

}  // namespace
}  // namespace qov::test
