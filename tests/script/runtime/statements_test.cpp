#include <gmock/gmock.h>
#include <rurov.h>

#include <atomic>
#include <chrono>

#include "../script_fixture.h"
#include "common/basics/owned.h"
#include "common/basics/strings.h"
#include "engine/app/window_messages.h"
#include "engine/util/path.h"
#include "engine/wire/job_messages.h"
#include "fixtures/file_fixtures.h"
#include "script/runtime/script.h"
#include "support/process.h"
#include "support/random_bytes.h"
#include "support/relay.h"

namespace qov::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr char kConnect[] = "CONNECT /Mode=Guest";
constexpr char kConnectByName[] = "CONNECT /Mode=CommProfile /Profile=tcp /Name=there";

using ScriptStatements = ScriptFixture;

TEST_F(ScriptStatements, EachGivesItsCodeForWhatItCannotDo) {
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 0},
        {"; only a comment", 0},
        {"CONNECTEND", 0},
        {"xCONNECTEND", 0},
        {"FOO", 1},
        {"GLOBAL", 1},
        {"INVENTORY x", 1},
        {"WAIT 25:00:00", 1},
        {"COPY a b", 9},
        {"SYNC a b", 9},
        {"RUN x", 9},
        {"DEL x", 9},
        {"BROWSE x", 9},
        {"LOGOFF", 9},
        {"USERCMD x", 9},
        {"CONNECT", 1},
        {"CONNECT /Mode=CommProfile /Name=x", 1},
        {"CONNECT /Mode=CommProfile /Profile=TCP", 1},
        {"CONNECT /Mode=CommProfile /Profile=Pigeon /Name=x", 1},
        {kConnectByName + std::string(" /LoginPassword=secret"), 1},
        {kConnectByName + std::string(" /LoginName=") + std::string(33, 'x'), 1},
        {kConnectByName + std::string(" /LoginName=") + std::string(32, 'x'), 1},
        {"CONNECT missing.kjc /OnComError=9", 81},
        {"RUN no-such-program.exe /Guest", 80},
        {"xCONNECT nobody", 81},
        {"xCONNECT qov-local", 0},
        {kConnect, 0},
        {kConnect, 9},
        {"COPY a b /D=2010-13-45", 1},
        {"BROWSE /First", 1},
        {"BROWSE x /Next", 1},
        {"USERCMD \"GET_INVENTORY=SI_COMPLETE missing.xml\"", 1},
    };
    for (const auto& [statement, code] : cases)
        EXPECT_EQ(Run(statement), code) << statement;

    EXPECT_THAT(logged, Contains("ERROR 1 FOO"));
    EXPECT_THAT(logged, Not(Contains("CALLEND 0")));
    EXPECT_THAT(logged, Not(Contains(HasSubstr("comment"))));
    EXPECT_EQ(ScriptSendCommand(script, std::string(1656, ';')), QovResult::SyntaxError);
    EXPECT_EQ(ScriptSendCommand(script, "CANCEL"), QovResult::InvalidCommand);
    EXPECT_EQ(ScriptSendCommand(nullptr, "SET /Delta"), QovResult::ScriptNotInitialized);
}

TEST_F(ScriptStatements, TheApplicationGetsTheLoginAndNoRecordDoes) {
    const std::string digits = "AA19188A018BDC445426E0C9B1A4A74F";
    ASSERT_EQ(Run(kConnectByName + std::string(" /GWName=behind /LoginName=ada /LoginPassword=") + digits), 0u);
    EXPECT_THAT(script->statement, Not(HasSubstr(digits)));
    ASSERT_EQ(Run("CONNECTEND"), 0u);
    ASSERT_EQ(Run(kConnectByName), 0u);
    EXPECT_EQ(Run("CONNECT /Oops /LoginPassword=" + digits), 1u);

    const auto requests = Requests(QOV_CMD_CONNECT);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_STREQ(requests[0].connect.gateway, "there");
    EXPECT_STREQ(requests[0].connect.host, "behind");
    EXPECT_STREQ(requests[0].connect.loginName, "ada");
    EXPECT_STREQ(requests[0].connect.password, "secret");
    EXPECT_STREQ(requests[1].connect.password, "");
    EXPECT_THAT(logged, Each(Not(HasSubstr(digits))));
}

TEST_F(ScriptStatements, AConnectThatTheApplicationFailsOrIgnoresLeavesTheScriptUsable) {
    application.connectError = 20;
    EXPECT_EQ(Run(kConnectByName), 81u);
    EXPECT_EQ(script->exError, 20u);
    EXPECT_THAT(logged, ElementsAre(StartsWith("CALL 0 CONNECT"), "CALLEND 81"));

    const uint32_t mask = QovSetCallBackMask(QOV_MASK_RIGHTS);
    EXPECT_EQ(Run(kConnectByName), 13u);
    QovSetCallBackMask(mask);

    application.connectError = 0;
    SetEnvironmentVariableA("BOOKS", temp.Path().c_str());
    temp.Write("host.kjc", "");
    EXPECT_EQ(Run("CONNECT %BOOKS%\\host.kjc"), 0u);
    EXPECT_EQ(Requests(QOV_CMD_CONNECT_TEXT).at(0).connectText.text, temp / "host.kjc");
}

TEST_F(ScriptStatements, AFailedConnectIsTriedAgainAsOftenAsItSays) {
    application.connectError = 20;
    EXPECT_EQ(Run(kConnectByName + std::string(" /OnComError=1")), 81u);
    EXPECT_EQ(script->exError, 20u);
    EXPECT_EQ(Requests(QOV_CMD_CONNECT).size(), 2u);
    EXPECT_THAT(logged, ElementsAre(StartsWith("CALL 0"), "CALLEND 81", StartsWith("CALL 0"), "CALLEND 81"));
}

TEST_F(ScriptStatements, CancelEndsEachWaitOnce) {
    const auto cancel = [&](const std::string& statement, const std::function<bool()>& when) {
        logged.clear();
        Start(statement);
        EXPECT_TRUE(WaitUntil(when)) << statement;
        EXPECT_EQ(ScriptSendCommand(script, "SET /Delta"), QovResult::ScriptBusy);
        EXPECT_EQ(ScriptSendCommand(script, "cancel"), QovResult::Ok);
        EXPECT_EQ(Finish(), 5u) << statement;
    };
    const auto logs = [&](size_t count) { return [this, count] { return logged.size() >= count; }; };
    const std::string endless = "RUN \"" + QovHostPath() + " script " + temp.Write("wait.kjs", "WAIT 00:02:00 /Delay") +
                                "\" /Timeout=1000 /RunMode=Hidden";

    Start(kConnect);
    ScriptSendCommand(script, "CANCEL");
    EXPECT_EQ(Finish(), 5u);

    cancel("WAIT 01:00:00 /Delay", logs(1));
    EXPECT_THAT(logged, ElementsAre("WAIT 0 WAIT 01:00:00 /Delay", "WAIT END 5 WAIT 01:00:00 /Delay"));
    cancel(endless + " /Guest", logs(1));

    application.connectError = 20;
    cancel(kConnectByName + std::string(" /OnComError=9"), logs(2));

    ASSERT_EQ(Run(kConnect), 0u);
    cancel(endless, logs(1));
    EXPECT_EQ(Run("WAIT 00:00:01 /Delay"), 0u);
}

TEST_F(ScriptStatements, OneCancelEndsAConnectWhoseHostHasNotAnswered) {
    // The link to the command manager is made first, so that only the Host's own session waits for its application.
    ASSERT_EQ(Run(kConnect), 0u);
    ASSERT_EQ(Run("CONNECTEND"), 0u);
    {
        const RightsHeld held;
        logged.clear();
        Start(kConnect);
        ASSERT_TRUE(WaitUntil([&] { return held.Asked() > 0; }));
        EXPECT_EQ(ScriptSendCommand(script, "CANCEL"), QovResult::Ok);
        EXPECT_TRUE(WaitUntil([&] { return statementEnds > 0; }, std::chrono::seconds(5)));
        EXPECT_EQ(Finish(), 5u);
        EXPECT_EQ(script->hostCount, 0u);
        EXPECT_THAT(logged, Contains("CALLEND 5"));
    }

    // The Host that answers after all is not taken for the next one.
    logged.clear();
    ASSERT_EQ(Run(kConnect), 0u);
    EXPECT_EQ(script->hostCount, 1u);
    EXPECT_EQ(Run("CONNECTEND"), 0u);
    EXPECT_THAT(logged, Contains("CALLEND 0"));

    // A cancel while the application connects is seen when it answers.
    logged.clear();
    application.holdsConnects = true;
    Start(kConnectByName);
    ASSERT_TRUE(WaitUntil([&] { return !Requests(QOV_CMD_CONNECT).empty(); }));
    EXPECT_EQ(ScriptSendCommand(script, "CANCEL"), QovResult::Ok);
    AnswerHeldConnects();
    EXPECT_EQ(Finish(), 5u);
    EXPECT_EQ(script->hostCount, 0u);
    EXPECT_THAT(logged, Contains("CALLEND 5"));
}

TEST_F(ScriptStatements, ACancelledDelDeletesNoMore) {
    temp.Write("a\\kept.txt", "");
    ASSERT_EQ(Run(kConnect), 0u);
    for (const char* side : {"", " /Guest"}) {
        // A slow disk that refuses everything: going through all of these would take ten seconds.
        constexpr int kFiles = 100;
        for (int i = 0; i < kFiles; ++i)
            temp.Write(Format("a\\%d.tmp", i), "");
        std::atomic<int> attempts = 0;
        const FileFault slow(FileOperation::Delete, ".tmp", [&](size_t&) {
            ++attempts;
            Sleep(100);
            return ERROR_NOT_READY;
        });

        Start("DEL " + temp / "a\\*.*" + side);
        ASSERT_TRUE(WaitUntil([&] { return attempts > 0; }));
        ScriptSendCommand(script, "CANCEL");
        EXPECT_EQ(Finish(), 5u) << side;
        const int atTheEnd = attempts;
        EXPECT_EQ(Run("DEL " + temp / "none.txt" + side), 0u);
        EXPECT_EQ(attempts, atTheEnd);
        EXPECT_TRUE(temp.Has("a\\kept.txt"));
    }
}

TEST_F(ScriptStatements, APeerThatIsNoCommandManagerIsLeft) {
    Start("xCONNECT QOV-LOCAL");
    SendMessageA(script->scriptWindow, KJ_SCRIPT_EVENT, 0, 0);
    ScriptOnHello(static_cast<Script&>(*script), {.kind = SessionKind::Browse});
    EXPECT_EQ(Finish(), 7u);
    EXPECT_EQ(Run(kConnect), 0u);
}

TEST_F(ScriptStatements, AnOlderHostRunsProgramsAndKnowsNoOtherCommand) {
    ASSERT_EQ(Run(kConnect), 0u);
    Rights& announced = script->hosts[0].hello.rights;
    announced.clear({Right::SystemCommands, Right::UserCommands});
    for (const char* statement : {"DEL x", "LOGOFF", "RESTART", "POWEROFF", "LOCKWORKSTATION", "USERCMD x"})
        EXPECT_EQ(Run(statement), 17u) << statement;

    const std::string run = "RUN \"cmd.exe /c md " + temp / "made" + "\" /Timeout=60";
    EXPECT_EQ(Run(run), 0u);
    EXPECT_TRUE(temp.Has("made"));
    announced.clear(Right::Read);
    EXPECT_EQ(Run(run), 14u);
    announced.clear(Right::Write);
    EXPECT_EQ(Run(run), 15u);
}

TEST_F(ScriptStatements, TheApplicationHangsUpUnlessItOnlyReportsAnError) {
    Start("WAIT 00:00:01 /Delay");
    PostMessageA(script->scriptWindow, KJ_GUEST_POST, MAKEWORD(24, QOV_POST_HANG_UP), 0);
    EXPECT_EQ(Finish(), 0u);

    Start("WAIT 01:00:00 /Delay");
    PostMessageA(script->scriptWindow, KJ_GUEST_POST, MAKEWORD(0, QOV_POST_HANG_UP), 0);
    EXPECT_EQ(Finish(), 5u);
}

TEST_F(ScriptStatements, CommandsReachTheHostsApplication) {
    ASSERT_EQ(Run(kConnectByName), 0u);
    const std::pair<const char*, QovAppCommand> commands[] = {{"LOGOFF", QOV_CMD_LOGOFF},
                                                              {"RESTART", QOV_CMD_RESTART},
                                                              {"POWEROFF", QOV_CMD_POWEROFF},
                                                              {"LOCKWORKSTATION", QOV_CMD_LOCK},
                                                              {"USERCMD hello", QOV_CMD_PEER_COMMAND}};
    for (const auto& [statement, command] : commands) {
        EXPECT_EQ(Run(statement), 0u);
        EXPECT_EQ(Requests(command).size(), 1u) << statement;
    }
    EXPECT_STREQ(Requests(QOV_CMD_PEER_COMMAND).at(0).text, "hello");

    application.commandAnswer = 7;
    EXPECT_EQ(Run("LOGOFF"), 80u);
    EXPECT_EQ(script->exError, 7u);
    EXPECT_EQ(logged.back(), "LOGOFF END 80");

    const std::string inventory = temp.Write("inventory.xml", "<a/>");
    EXPECT_EQ(Run("USERCMD \"get_inventory=si_complete  " + inventory + '"'), 0u);
    EXPECT_EQ(Requests(QOV_CMD_USER_COMMAND).at(0).userCommand.file, inventory);
    EXPECT_EQ(Requests(QOV_CMD_PEER_COMMAND).size(), 1u);
}

TEST_F(ScriptStatements, SwitchesOfOneTransferDoNotOutliveIt) {
    temp.Write("a\\top.txt", "top");
    temp.Write("a\\sub\\deep.txt", "deep");
    Begin({ScriptFlag::KeepSettings, ScriptFlag::Local});
    ASSERT_EQ(Run(kConnect), 0u);

    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "b\\", "/S /Copy=H_G /Log=ignored")), 0u);
    EXPECT_TRUE(script->hosts[0].transferFlags.has(JobFlag::FromHost));
    EXPECT_EQ(script->stats[0].sourceSide, 2);
    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "c\\")), 0u);
    EXPECT_TRUE(temp.Has("b\\sub\\deep.txt"));
    EXPECT_EQ(ReadTree(temp / "c"), (Tree{{"top.txt", "top"}}));
    EXPECT_EQ(script->stats[0].filesStarted, 3u);
    EXPECT_EQ(script->stats[0].totalDone, 10u);
    EXPECT_EQ(logged.back(), "COPY END 0 COPY Guest:\"" + temp / "a\\*.*" + "\"   Guest:\"" + temp / "c\\" + '"');
}

TEST_F(ScriptStatements, OnErrorDecidesAboutAFileThatCannotBeRead) {
    const UniqueHandle locked(
        CreateFileA(temp.Write("a\\1.txt", "one").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    temp.Write("a\\2.txt", "two");
    ASSERT_EQ(Run(kConnect), 0u);

    const struct {
        const char* policy;
        uint32_t result;
        int attempts;
    } cases[] = {{"/OnError=Exit", 80, 1}, {"/OnError=2", 80, 3}, {"/OnError=None", 0, 1}, {"/OnError=NextFile", 0, 1}};
    for (const auto& [policy, result, attempts] : cases) {
        logged.clear();
        EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "b\\", policy)), result) << policy;
        EXPECT_EQ(script->exError, result == 0 ? 0u : ERROR_SHARING_VIOLATION);
        EXPECT_THAT(logged, Contains(StartsWith("FILE ROPEN 80")).Times(attempts)) << policy;
        EXPECT_EQ(temp.Has("b\\2.txt"), result == 0);
    }
}

// Notes when each try to read a file fails.
class ScriptRetries : public ScriptFixture {
protected:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{kRetryPauseMilliseconds};

    void OnRecord(const LogRecord& record, std::optional<size_t>) override {
        if (record.type == LogType::ReadOpen && record.error == QovResult::IoError)
            failedTries.push_back(Clock::now());
    }

    std::vector<Clock::time_point> failedTries;
};

TEST_F(ScriptRetries, OnErrorTriesAgainAfterAPauseThatACancelCutsShort) {
    const UniqueHandle locked(
        CreateFileA(temp.Write("a\\1.txt", "one").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_EQ(Run(kConnect), 0u);

    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "b\\", "/OnError=2")), 80u);
    ASSERT_EQ(failedTries.size(), 3u);
    for (size_t i = 1; i < failedTries.size(); ++i)
        EXPECT_GE(failedTries[i] - failedTries[i - 1], kPause * 9 / 10) << "try " << i + 1;

    failedTries.clear();
    Start(Transfer("COPY", "a\\*.*", "b\\", "/OnError=9"));
    ASSERT_TRUE(WaitUntil([&] { return !failedTries.empty(); }));
    const Clock::time_point cancelled = Clock::now();
    EXPECT_EQ(ScriptSendCommand(script, "CANCEL"), QovResult::Ok);
    EXPECT_EQ(Finish(), 5u);
    EXPECT_LT(Clock::now() - cancelled, kPause);
    EXPECT_EQ(failedTries.size(), 1u);
}

TEST_F(ScriptStatements, ASyncReportsTheFailureOfEitherJob) {
    temp.Write("a\\one.txt", "one");
    temp.Write("b\\two.txt", "two");
    ASSERT_EQ(Run(kConnect), 0u);
    EXPECT_EQ(Run(Transfer("SYNC", "a\\one.txt", "b\\none.txt", "/U")), 35u);
    EXPECT_EQ(Run(Transfer("SYNC", "a\\none.txt", "b\\two.txt", "/U")), 35u);
    EXPECT_EQ(Run(Transfer("SYNC", "a\\none.txt", "b\\none.txt")), 35u);

    EXPECT_EQ(Run(Transfer("SYNC", "a\\one.txt", "b\\one.txt")), 0u) << "one side alone has the file";
    EXPECT_EQ(Run(Transfer("SYNC", "a\\two.txt", "b\\two.txt")), 0u);
    EXPECT_EQ(ReadTree(temp / "a"), ReadTree(temp / "b"));
}

TEST_F(ScriptStatements, ATransferIntoItsOwnSourceIsRefused) {
    temp.Write("a\\outer.txt", "outer");
    temp.Write("a\\b\\inner.txt", "inner");
    const Tree before = temp.Contents();
    ASSERT_EQ(Run(kConnect), 0u);
    for (const char* switches : {"/S /OverwriteExisting", "/S /OverwriteExisting /Copy=H_G"}) {
        EXPECT_EQ(Run(Transfer("MOVE", "a\\*.*", "A\\.\\b\\*.*", switches)), 80u);
        EXPECT_EQ(Run(Transfer("COPY", "a\\outer.txt", "a\\b\\..\\", switches)), 80u);
        EXPECT_EQ(temp.Contents(), before);
    }

    EXPECT_EQ(Run(Transfer("CLONE", "a\\b\\*.*", "a\\*.*", "/S")), 80u);
    EXPECT_EQ(ReadTree(temp / "a\\b"), (Tree{{"inner.txt", "inner"}}));

    EXPECT_EQ(Run(Transfer("CLONE", "a\\b\\inner.txt", "a\\inner.txt", "/S")), 0u);
    EXPECT_EQ(Run(Transfer("COPY", "a\\*.txt", "a\\*.bak", "/S")), 0u);
    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "a\\b\\", "/S=No")), 0u);
    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "ab\\", "/S")), 0u);
}

TEST_F(ScriptStatements, ACloneThatCouldNotPurgeIsRefusedBeforeAnyJob) {
    temp.Write("a\\one.txt", "one");
    temp.Write("b\\extra.txt", "extra");
    ASSERT_EQ(Run(kConnect), 0u);
    for (const char* target : {"b\\", "b\\."}) {
        logged.clear();
        EXPECT_EQ(Run(Transfer("CLONE", "a\\*.*", target)), 1u) << target;
        EXPECT_THAT(logged, ElementsAre(StartsWith("CLONE 1 "))) << target;
        EXPECT_EQ(script->hostCount, 1u) << "no second session either";
    }
    EXPECT_EQ(ReadTree(temp / "b"), (Tree{{"extra.txt", "extra"}}));

    EXPECT_EQ(Run(Transfer("CLONE", "a\\one.txt", "b\\")), 0u);
    EXPECT_EQ(ReadTree(temp / "b"), (Tree{{"extra.txt", "extra"}, {"one.txt", "one"}}));
}

TEST_F(ScriptStatements, BrowseGivesOneEntryAtATime) {
    temp.Write("only.txt", "12345");
    ASSERT_EQ(Run(kConnect), 0u);
    ASSERT_EQ(Run("BROWSE " + temp / "*.txt"), 0u);
    const auto reply = CommMsgDecode<SourceListReply>(script->browseResult.value());
    EXPECT_EQ(reply.value().entry.value().name, "only.txt");
    EXPECT_EQ(Run("BROWSE /Next"), 80u);
    EXPECT_EQ(script->exError, static_cast<uint32_t>(ERROR_NO_MORE_FILES));
    EXPECT_EQ(Run("BROWSE /End"), 0u);
    EXPECT_EQ(Run("BROWSE /Drives /Guest"), 0u);
    EXPECT_FALSE(CommMsgDecode<SourceListReply>(script->browseResult.value()).value().drives.empty());
}

TEST_F(ScriptStatements, ALateObserverIsToldWhatWasLoggedBefore) {
    Run("SET /Delta");
    script->logTreePending = true;
    Run("SET Delta=No");
    Run("SET /Delta");
    EXPECT_THAT(replayed, ElementsAre("LOG OPEN 0", "SET 0 SET /Delta"));
}

TEST_F(ScriptStatements, ASpecialRightOpensItsOwnFilesOnly) {
    const std::string inventory = QovExpandEnv("%TEMP%").value();
    WriteWholeFile(inventory + "\\SI_OUT.XML", "out");
    SetEnvironmentVariableA("RootConfig", (temp / "").c_str());
    const std::string file = temp.Write("file.txt", "text");

    // The first session is this side's own, and keeps its rights.
    ASSERT_EQ(Run("xCONNECT QOV-LOCAL"), 0u);
    application.rights = {.rights2 = QOV_RIGHT2_INVENTORY | QOV_RIGHT2_RECEIVE_MESSAGE};
    ASSERT_EQ(Run(kConnect), 0u);

    const std::pair<std::string, uint32_t> cases[] = {
        {"COPY " + file + " %TEMP%\\InvCuItm.xml", 0},
        {"COPY " + file + " %TEMP%\\other.xml", 15},
        {"DEL %TEMP%\\InvCuItm.xml", 0},
        {"DEL %TEMP%\\SI_OUT.XML", 15},
        {"COPY %TEMP%\\SI_OUT.XML " + temp / "got.xml" + " /Copy=H_G", 0},
        {"COPY " + file + ' ' + temp / "stolen.txt" + " /Copy=H_G", 14},
        {"COPY " + file + " %RootConfig%Messages\\note.rtf", 0},
        {"COPY " + file + " %RootConfig%Messages\\..\\note.rtf", 15},
    };
    for (const auto& [statement, code] : cases)
        EXPECT_EQ(Run(statement), code) << statement;
    EXPECT_EQ(temp.Contents(),
              (Tree{{"Messages\\", ""}, {"Messages\\note.rtf", "text"}, {"file.txt", "text"}, {"got.xml", "out"}}));
    EXPECT_FALSE(Exists(inventory + "\\InvCuItm.xml"));
}

// A Host in another process, behind a relay that cuts the link.
class ScriptReconnect : public ScriptFixture {
protected:
    ScriptReconnect() {
        PxrAddress address;
        char text[PXR_ADDRESS_TEXT_SIZE];
        EXPECT_TRUE(PxrAddressFromEndpoint(relay.Address().c_str(), &address));
        PxrAddressToText(&address, text);
        application.address = text;
    }

    HostProcess host;
    Relay relay{host.Port()};
};

TEST_F(ScriptReconnect, ABrokenTransferStartsAgain) {
    const std::string content = RandomBytes(4'000'000);
    temp.Write("a\\big.bin", content);
    ASSERT_EQ(Run("CONNECT \"" + application.address + "\" /OnComError=1"), 0u);
    EXPECT_TRUE(Requests(QOV_CMD_CONNECT_TEXT).empty());

    relay.StallAfter(1'000'000);
    Start(Transfer("COPY", "a\\big.bin", "b\\"));  // what has arrived must not count as an existing file
    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));
    relay.Cut();
    relay.Resume();

    EXPECT_EQ(Finish(), 0u);
    EXPECT_TRUE(temp.Read("b\\big.bin") == content);
    EXPECT_THAT(logged, Contains(StartsWith("COPY END 81")).Times(1));
    EXPECT_THAT(logged.back(), StartsWith("COPY END 0"));
}

TEST_F(ScriptReconnect, ACancelCountsDownWhileTheHostIsSilent) {
    temp.Write("a\\big.bin", RandomBytes(4'000'000));
    ASSERT_EQ(Run(kConnectByName), 0u);
    relay.StallAfter(1'000'000);
    Start(Transfer("COPY", "a\\big.bin", "b\\", "/Copy=H_G"));
    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));

    ScriptSendCommand(script, "CANCEL");
    ASSERT_TRUE(WaitUntil([&] { return notices.size() >= 3; }));
    EXPECT_EQ(notices[0], "Canceling transfer, please wait.");
    unsigned seconds = 0;
    ASSERT_EQ(std::sscanf(notices[1].c_str(), "Canceling transfer, please wait %u seconds.", &seconds), 1);
    EXPECT_EQ(notices[2], Format("Canceling transfer, please wait %u seconds.", seconds - 1));

    relay.Cut();
    EXPECT_EQ(Finish(), 5u);
}

TEST_F(ScriptReconnect, ALostHostEndsTheStatementAndTheNextConnectWorks) {
    temp.Write("a\\one.txt", "one");
    temp.MakeFolder("b");
    ASSERT_EQ(Run(kConnectByName), 0u);
    ASSERT_EQ(Run(Transfer("SYNC", "a\\*.*", "b\\*.*")), 0u);

    Start("WAIT 01:00:00 /Delay");
    relay.Cut();
    EXPECT_EQ(Finish(), 81u);
    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "c\\")), 9u);
    ASSERT_EQ(Run(kConnectByName), 0u);
    EXPECT_EQ(Run(Transfer("COPY", "a\\*.*", "c\\")), 0u);
}

TEST_F(ScriptReconnect, TheConnectsOwnCompressionReachesTheLink) {
    temp.Write("a\\text.txt", std::string(1'000'000, 'x'));
    const auto bytesFor = [&](const std::string& compression, const char* target) {
        const uint64_t before = relay.BytesCarried();
        EXPECT_EQ(Run(kConnectByName + compression), 0u);
        EXPECT_EQ(Run(Transfer("COPY", "a\\text.txt", target)), 0u);
        EXPECT_EQ(Run("CONNECTEND"), 0u);
        return relay.BytesCarried() - before;
    };
    EXPECT_GT(bytesFor(" /Compression=None", "b\\"), 1'000'000u);
    EXPECT_LT(bytesFor(" /Compression=High", "c\\"), 100'000u);
}

}  // namespace
}  // namespace qov::test
