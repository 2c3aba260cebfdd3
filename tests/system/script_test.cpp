// qovhost script against qovhost serve, judged by what is on the disk afterwards.
#include <gmock/gmock.h>
#include <qov/script.h>

#include <atomic>
#include <bit>
#include <future>

#include "support/files.h"
#include "support/process.h"
#include "support/random_bytes.h"
#include "support/relay.h"
#include "support/wait.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::MatchesRegex;

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

void Age(const std::string& path, int hours) {
    constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetWriteTicks(path, std::bit_cast<int64_t>(now) - hours * kTicksPerHour);
}

// A log file that takes nothing in until it is closed: its writer is as slow as the test likes.
class StuckLog {
public:
    StuckLog() { ConnectNamedPipe(pipe_.get(), &connection_); }

    const std::string& Name() const { return name_; }

    // Whether the writer has opened it.
    bool Opened() const {
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience);
        return WaitForSingleObject(connected_.get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    }

    // The writer's write then fails.
    void Close() {
        DisconnectNamedPipe(pipe_.get());
        pipe_.reset();
    }

private:
    static inline std::atomic<int> count = 0;

    const std::string name_ =
        "\\\\.\\pipe\\stuck-log-" + std::to_string(GetCurrentProcessId()) + '-' + std::to_string(++count);
    const UniqueHandle connected_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED connection_{.hEvent = connected_.get()};
    UniqueHandle pipe_{CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1, 1,
                                        1, 0, nullptr)};
};

class ScriptRuns : public testing::Test {
protected:
    ScriptRuns() {
        temp.Write("guest\\top.txt", "top");
        temp.Write("guest\\empty.txt", "");
        temp.Write("guest\\sub\\deep.bin", RandomBytes(300'000));
        temp.MakeFolder("guest\\hollow");
        temp.MakeFolder("host");
    }

    // In the text, "$" is the test's folder.
    Outcome RunScript(const std::string& text) const {
        temp.Write("test.kjs", ReplaceAll(text, "$", temp.Path()));
        return RunQovHost("script test.kjs", {}, temp.Path());
    }

    static std::string Connect(const std::string& address) {
        return "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + address + "\"\r\n";
    }

    void Succeeds(const std::string& statements, const std::string& address = {}) const {
        const Outcome outcome =
            RunScript(Connect(address.empty() ? host.Address() : address) + statements + "\nCONNECTEND");
        EXPECT_EQ(outcome.exitCode, 0u) << statements;
        EXPECT_EQ(outcome.output, "");
    }

    Tree Guest() const { return ReadTree(temp / "guest"); }
    Tree Host() const { return ReadTree(temp / "host"); }

    TempDir temp;
    HostProcess host;
};

TEST_F(ScriptRuns, CopyThereAndMoveBack) {
    Succeeds(R"(COPY $\guest\*.* $\host\ /S)");
    EXPECT_TRUE(Host() == Guest());

    Succeeds(R"(MOVE $\host\*.* $\back\ /S /Copy=H_G)");
    EXPECT_TRUE(ReadTree(temp / "back") == Guest());
    EXPECT_FALSE(temp.Has("host"));
}

TEST_F(ScriptRuns, TheGuestsOwnPathsMayHaveTheSystemsLongPrefix) {
    Succeeds(R"(COPY \\?\$\guest\*.* $\host\ /S)");
    EXPECT_TRUE(Host() == Guest());
    temp.Write("back\\top.txt", "old");
    Succeeds(R"(COPY $\host\*.* \\?\$\back\*.* /S /Copy=H_G /OverwriteExisting)");
    EXPECT_TRUE(ReadTree(temp / "back") == Guest());
}

TEST_F(ScriptRuns, AnExistingFileIsSkippedUnlessItMayBeOverwritten) {
    temp.Write("host\\top.txt", "mine");
    Succeeds(R"(COPY $\guest\top.txt $\host\)");
    EXPECT_EQ(temp.Read("host\\top.txt"), "mine");
    Succeeds(R"(COPY $\guest\top.txt $\host\ /OverwriteExisting)");
    EXPECT_EQ(temp.Read("host\\top.txt"), "top");
}

TEST_F(ScriptRuns, SyncTakesTheNewerFileOneWayOrBoth) {
    Age(temp.Write("guest\\theirs.txt", "stale"), 2);
    Age(temp.Write("host\\theirs.txt", "fresh"), 1);
    Age(temp.Write("host\\top.txt", "stale"), 2);
    temp.Write("host\\only\\there.txt", "there");

    const Tree before = Guest();
    Succeeds(R"(SYNC $\guest\*.* $\host\*.* /S /OverwriteExisting /OneWay)");
    EXPECT_TRUE(Guest() == before);
    EXPECT_EQ(temp.Read("host\\top.txt"), "top");
    EXPECT_EQ(temp.Read("host\\theirs.txt"), "fresh");

    Succeeds(R"(SYNC $\guest\*.* $\host\*.* /S /OverwriteExisting)");
    EXPECT_EQ(temp.Read("guest\\theirs.txt"), "fresh");
    EXPECT_TRUE(Host() == Guest());
}

TEST_F(ScriptRuns, ASmallChangeTravelsAsADelta) {
    std::string content = RandomBytes(2'000'000);
    Age(temp.Write("host\\big.bin", content), 1);
    temp.Write("guest\\big.bin", content.insert(700'000, "inserted"));

    const Relay relay(host.Port());
    Succeeds(R"(SYNC $\guest\big.bin $\host\big.bin /OverwriteExisting /OneWay)", relay.Address());
    EXPECT_TRUE(temp.Read("host\\big.bin") == content);
    EXPECT_LT(relay.BytesCarried(), 100'000u);
}

TEST_F(ScriptRuns, CloneMakesTheTargetLikeTheSourceWhateverElseIsOnItsLine) {
    temp.Write("host\\extra\\gone.txt", "gone");
    temp.Write("host\\top.txt", "other");
    const Tree original = Guest();
    Succeeds(
        "SET Copy=H_G\n"
        R"(CLONE $\guest\*.* $\host\*.* /Log=x /S /OverwriteExisting /Copy=G_H)");
    EXPECT_TRUE(Guest() == original);
    EXPECT_TRUE(Host() == original);
}

// What a broken transfer left is only the start of the file that the other side holds whole.
TEST_F(ScriptRuns, APartialFileNeverTakesTheWholeOnesPlace) {
    const std::string whole = RandomBytes(300'000);
    temp.Write("host\\sub\\deep.bin", whole);
    const std::string partial = temp.Write("guest\\sub\\deep.bin", whole.substr(0, 100'000));
    const SYSTEMTIME dated{.wYear = 1980, .wMonth = 1, .wDay = 1, .wHour = 12, .wMinute = 34, .wSecond = 56};
    FILETIME ticks;
    ASSERT_TRUE(SystemTimeToFileTime(&dated, &ticks));
    SetWriteTicks(partial, std::bit_cast<int64_t>(ticks));

    const Outcome outcome =
        RunScript(Connect(host.Address()) + R"(CLONE $\guest\*.* $\host\*.* /S /OverwriteExisting)" + "\nCONNECTEND");
    EXPECT_EQ(outcome.exitCode, 46u);
    EXPECT_EQ(outcome.output, "test.kjs:2: Skipping file (46)\n");
    EXPECT_TRUE(temp.Read("host\\sub\\deep.bin") == whole);
    EXPECT_EQ(temp.Read("host\\top.txt"), "top");
}

TEST_F(ScriptRuns, RunAndDelActOnTheHost) {
    SetFileAttributesA(temp.Write("host\\kept.tmp", "").c_str(), FILE_ATTRIBUTE_READONLY);
    temp.Write("host\\junk.tmp", "");
    Succeeds(R"(RUN "cmd.exe /c echo ran> $\host\ran.txt" /Timeout=60 /RunMode=Hidden
                DEL $\host\*.tmp
                DEL $\guest\*.* /S)");
    EXPECT_EQ(Host(), (Tree{{"kept.tmp", ""}, {"ran.txt", "ran\r\n"}}));
    EXPECT_FALSE(temp.Has("guest"));
}

TEST_F(ScriptRuns, AFailureIsOneLineAndTheExitCode) {
    const HostProcess readOnly("read");
    const std::string connect = Connect(readOnly.Address());
    const std::string later = "\nDEL $\\guest\\*.* /Guest";
    const struct {
        std::string script;
        DWORD code;
        const char* message;
    } cases[] = {
        {"Script\n\n; note\nCOPY a", 1, "test.kjs:4: Syntax error (1)\n"},
        {"GET STATUS", 1, "test.kjs:1: Syntax error (1)\n"},
        {"COPY a b", 9, "test.kjs:1: Not connected, or connected already (9)\n"},
        {"CONNECT none.kjc", 81, "test.kjs:1: Communication Error: no such phonebook file (81)\n"},
        {connect + R"(COPY $\host\none.txt $\guest\ /Copy=H_G)", 35, "test.kjs:2: File does not exist (35)\n"},
        {connect + R"(COPY $\guest\*.* $\host\)", 15, "test.kjs:2: User does not have write rights (15)\n"},
        {connect + R"(MOVE $\guest\*.* $\host\ /Copy=H_G)", 15, "test.kjs:2: User does not have write rights (15)\n"},
        {connect + R"(DEL $\guest\*.*)", 15, "test.kjs:2: User does not have write rights (15)\n"},
        {connect + R"(RUN "cmd.exe /c md $\host\x")", 15, "test.kjs:2: User does not have write rights (15)\n"},
    };
    const Tree before = Guest();
    for (const auto& [script, code, message] : cases) {
        const Outcome outcome = RunScript(script + later);
        EXPECT_EQ(outcome.exitCode, code) << script;
        EXPECT_EQ(outcome.output, message);
    }
    EXPECT_TRUE(Guest() == before);
    EXPECT_TRUE(Host().empty());
    const Outcome logoff = RunScript("CONNECT /Mode=Guest\nLOGOFF");
    EXPECT_EQ(logoff.exitCode, 80u) << "qovhost logs nobody off, and says so";
    EXPECT_EQ(logoff.output, "test.kjs:2: I/O Error: the Host's application answered 17 (80)\n");

    host.Kill();
    EXPECT_THAT(RunScript(Connect(host.Address())).output,
                MatchesRegex("test.kjs:1: Communication Error: .+ \\(81\\)\n"));
    EXPECT_EQ(RunQovHost("script none.kjs").output, "qovhost: cannot read none.kjs\n");
}

TEST_F(ScriptRuns, TheLogTellsTheRunInLinesOfOneLength) {
    Succeeds(R"(SET Log=$\run.log /LogDescription=Title
                COPY "$\guest\top.txt" "$\host\")");
    const std::string log = temp.Read("run.log").value();
    ASSERT_EQ(log.size() % 205, 0u);

    std::vector<std::string> tags;
    for (size_t at = 0; at < log.size(); at += 205) {
        EXPECT_THAT(log.substr(at, 205), EndsWith("\r\n"));
        tags.push_back(log.substr(at + 32, 10));
    }
    EXPECT_THAT(tags, ElementsAre("LOG VER   ", "LWR OPEN  ", "LOG OPEN  ", "CALL      ", "SET       ", "COPY      ",
                                  "FILE RNAME", "FILE ROPEN", "FILE WNAME", "FILE WOPEN", testing::_, testing::_,
                                  "COPY END  ", "CALLEND   ", "LOG CLOSE ", "LWR CLOSE "));
    EXPECT_EQ(log.substr(15, 16), "    0,       100");
    EXPECT_EQ(log.substr(205 + 43, 6), "Title ");
}

TEST_F(ScriptRuns, ALogThatCannotBeWrittenFailsTheRun) {
    const std::string set = R"(SET Log=$\none\run.log)";
    const Outcome outcome = RunScript(set);
    EXPECT_EQ(outcome.exitCode, 10u);
    EXPECT_EQ(outcome.output, "test.kjs: Error opening log file (10)\n");
    EXPECT_EQ(RunScript(set + "\nCOPY a b").exitCode, 9u);
}

// The log is written last, and only the writer can say whether it is whole.
TEST_F(ScriptRuns, TheEndWaitsForTheLogForAsLongAsItsWriterLives) {
    // Far longer than writing a log takes, so that a caller who gave up early would be seen to.
    constexpr DWORD kSlowWrite = 7000;
    {
        StuckLog log;
        temp.Write("slow.kjs", "SET Log=" + log.Name());
        ChildProcess run(QovHostPath(), "script slow.kjs", {}, temp.Path());
        ASSERT_TRUE(log.Opened());
        EXPECT_EQ(WaitForSingleObject(run.Handle(), kSlowWrite), static_cast<DWORD>(WAIT_TIMEOUT));
        log.Close();
        EXPECT_EQ(run.Wait(), 11u);
        EXPECT_EQ(run.Output(), "slow.kjs: Error writing log file (11)\n");
    }

    // A Guest that goes while it writes a borrowed script's log leaves that log's fate unknown.
    const StuckLog log;
    const std::string started = "RUN \"cmd.exe /c md " + temp / "started" + "\" /Guest\nWAIT 01:00:00 /Delay";
    ChildProcess guest(QovHostPath(), "script " + temp.Write("endless.kjs", started));
    ASSERT_TRUE(WaitUntil([&] { return temp.Has("started"); }));
    const uint32_t id = QovScriptExecute(QOV_SCRIPT_WAIT | QOV_SCRIPT_NO_PROMPTS, "SCRIPT");
    ASSERT_EQ(QovScriptExecute(id, ("SET Log=" + log.Name()).c_str()), 0u);

    auto ended = std::async(std::launch::async, [id] { return QovScriptExecute(id, "SCRIPTEND"); });
    ASSERT_TRUE(log.Opened());
    EXPECT_EQ(ended.wait_for(std::chrono::milliseconds(kSlowWrite)), std::future_status::timeout);
    guest.Kill();
    ASSERT_EQ(ended.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(ended.get(), static_cast<uint32_t>(QOV_SCRIPT_UNREACHABLE));
}

// This process never calls QovInit: it borrows a Guest that is busy with a script of its own.
TEST_F(ScriptRuns, AnotherProcessRunsStatementsInAGuest) {
    EXPECT_EQ(QovScriptExecute(0, "SCRIPT"), 3u);
    const std::string endless = "RUN \"cmd.exe /c md " + temp / "started" + "\" /Guest\nWAIT 01:00:00 /Delay";
    ChildProcess guest(QovHostPath(), "script " + temp.Write("endless.kjs", endless));
    ASSERT_TRUE(WaitUntil([&] { return temp.Has("started"); }));

    const uint32_t id = QovScriptExecute(QOV_SCRIPT_WAIT | QOV_SCRIPT_NO_PROMPTS, "SCRIPT");
    const auto run = [&](const std::string& statement) {
        return QovScriptExecute(id, ReplaceAll(statement, "$", temp.Path()).c_str());
    };
    ASSERT_EQ(run(Connect(host.Address())), 0u);
    Succeeds(R"(COPY $\guest\top.txt $\host\)");  // a second Guest leaves the first one's scripts alone
    EXPECT_EQ(run(R"(COPY $\guest\sub\*.* $\host\)"), 0u);
    EXPECT_EQ(run("GET PROGRESS"), 100u);
    EXPECT_EQ(run(R"(BROWSE $\host\*.bin)"), 0u);

    const ScriptSlot& slot = *reinterpret_cast<const ScriptSlot*>(id);
    constexpr size_t kNameInEntry = 41;
    EXPECT_STREQ(reinterpret_cast<const char*>(slot.browseData + kNameInEntry), "deep.bin");
    EXPECT_EQ(slot.stats[0].totalDone.low, 300'000u);

    guest.Kill();
    EXPECT_EQ(run("SET /Delta"), 3u);
    run("SCRIPTEND");
}

TEST_F(ScriptRuns, TheExamplesOfTheManualWork) {
    const std::string manual = ReadWholeFile(CheckoutPath("docs\\scripts.md")).value();
    temp.Write("Reports\\2024\\may.txt", "May");
    temp.Write("Reports\\draft.tmp", "");
    temp.Write("Shared\\theirs.txt", "theirs");
    temp.Write("Mirror\\extra.txt", "");
    temp.Write("Outbox\\mail.txt", "mail");

    constexpr std::string_view kOpening = "```kjs";
    for (size_t at = 0; (at = manual.find(kOpening, at)) != std::string::npos;) {
        at += kOpening.size();
        const std::string example = manual.substr(at, manual.find("```", at) - at);
        const Outcome outcome = RunScript(ReplaceAll(ReplaceAll(example, "127.0.0.1:7700", host.Address()), "C:", "$"));
        EXPECT_EQ(outcome.exitCode, 0u) << example << outcome.output;
    }
    for (const char* made : {"Backup\\2024\\may.txt", "Mirror\\2024\\may.txt", "Reports\\theirs.txt", "Inbox\\mail.txt",
                             "listing.txt", "tidy.log"})
        EXPECT_TRUE(temp.Has(made)) << made;
    for (const char* gone : {"Mirror\\extra.txt", "Outbox\\mail.txt", "Reports\\draft.tmp"})
        EXPECT_FALSE(temp.Has(gone)) << gone;
}

// A Host and Guests that give a link up once they have heard nothing from its other end for three seconds.
class SilentPeer : public testing::Test {
protected:
    SilentPeer() {
        temp.Write("guest\\big.bin", RandomBytes(16 * 1024 * 1024));
        temp.MakeFolder("host");
    }
    ~SilentPeer() override { SetEnvironmentVariableA("RUROV_INI", nullptr); }

    static std::string Connect(const std::string& address) {
        return "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + address + "\"\r\n";
    }

    // The relay carries this much of the transfer, and then nothing in either direction.
    void FallSilentDuringTheTransfer() { relay.StallAfter(1024 * 1024); }

    TempDir temp;
    const bool profiled_ =
        SetEnvironmentVariableA("RUROV_INI", temp.Write("rurov.ini", "[Transport]\r\nKeepAliveSeconds=1\r\n").c_str());
    HostProcess host;
    Relay relay{host.Port()};
    const std::string copy = "COPY " + temp / "guest\\big.bin" + " " + temp / "host\\";
};

TEST_F(SilentPeer, BothEndsLoseTheLinkAndTheTargetIsFreeForTheNextGuest) {
    FallSilentDuringTheTransfer();
    ChildProcess guest(QovHostPath(), "script " + temp.Write("lost.kjs", Connect(relay.Address()) + copy), {},
                       temp.Path());
    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));
    EXPECT_EQ(guest.Wait(), 81u);
    EXPECT_THAT(guest.Output(), EndsWith("(81)\n"));
    ASSERT_TRUE(host.WaitForLine(" left"));

    // A link that is merely quiet for as long lives on.
    const std::string next = Connect(host.Address()) + "WAIT 00:00:05 /Delay\r\n" + copy + " /OverwriteExisting";
    const Outcome outcome = RunQovHost("script " + temp.Write("next.kjs", next + "\r\nCONNECTEND"), {}, temp.Path());
    EXPECT_EQ(outcome.exitCode, 0u) << outcome.output;
    EXPECT_TRUE(ReadTree(temp / "host") == ReadTree(temp / "guest"));
}

TEST_F(SilentPeer, OneCancelEndsATransferThatWaitsOnIt) {
    const std::string endless = "RUN \"cmd.exe /c md " + temp / "started" + "\" /Guest\nWAIT 01:00:00 /Delay";
    ChildProcess guest(QovHostPath(), "script " + temp.Write("endless.kjs", endless));
    ASSERT_TRUE(WaitUntil([&] { return temp.Has("started"); }));
    const uint32_t id = QovScriptExecute(QOV_SCRIPT_NO_PROMPTS, "SCRIPT");
    const auto run = [&](const std::string& statement) { return QovScriptExecute(id, statement.c_str()); };
    const auto result = [&] {
        uint32_t status = QOV_SCRIPT_RUNNING;
        std::ignore = WaitUntil([&] { return (status = run("GET STATUS")) != QOV_SCRIPT_RUNNING; });
        return status;
    };

    ASSERT_EQ(result(), 0u);
    ASSERT_EQ(run(Connect(relay.Address())), 0u);
    ASSERT_EQ(result(), 0u);
    FallSilentDuringTheTransfer();
    ASSERT_EQ(run(copy), 0u);
    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));
    EXPECT_EQ(run("CANCEL"), 0u);
    EXPECT_EQ(result(), 5u);

    guest.Kill();
    run("SCRIPTEND");
}

// A Host and a Guest whose profiles keep links alive at different intervals, as two machines' profiles may.
class TwoSettings : public testing::Test {
protected:
    ~TwoSettings() override { SetEnvironmentVariableA("RUROV_INI", nullptr); }

    // For the processes started from now on.
    void KeepAliveSeconds(const std::string& profile, int seconds) {
        const std::string text = "[Transport]\r\nKeepAliveSeconds=" + std::to_string(seconds) + "\r\n";
        SetEnvironmentVariableA("RUROV_INI", temp.Write(profile, text).c_str());
    }

    std::string Script(const std::string& address, std::string_view statements) {
        return "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + address + "\"\r\n" + std::string(statements) +
               "COPY " + temp / "guest\\file.bin" + " " + temp / "host\\ /OverwriteExisting\r\nCONNECTEND\r\n";
    }

    TempDir temp;
};

TEST_F(TwoSettings, AQuietLinkLivesOnWhicheverEndSpeaksMoreOften) {
    temp.Write("guest\\file.bin", "small");
    temp.MakeFolder("host");
    for (const auto& [hostSeconds, guestSeconds] : {std::pair{1, 30}, {30, 1}}) {
        KeepAliveSeconds("host.ini", hostSeconds);
        const HostProcess host;
        KeepAliveSeconds("guest.ini", guestSeconds);
        const std::string quiet = Script(host.Address(), "WAIT 00:00:05 /Delay\r\n");
        const Outcome outcome = RunQovHost("script " + temp.Write("quiet.kjs", quiet), {}, temp.Path());
        EXPECT_EQ(outcome.exitCode, 0u) << "Host " << hostSeconds << " s, Guest " << guestSeconds << " s\n"
                                        << outcome.output;
    }
    EXPECT_EQ(temp.Read("host\\file.bin"), "small");
}

TEST_F(TwoSettings, ASilentLinkIsLostWithinThreeOfThePeersIntervals) {
    temp.Write("guest\\file.bin", RandomBytes(16 * 1024 * 1024));
    temp.MakeFolder("host");
    KeepAliveSeconds("host.ini", 1);
    const HostProcess host;
    Relay relay(host.Port());
    relay.StallAfter(1024 * 1024);
    KeepAliveSeconds("guest.ini", 30);
    ChildProcess guest(QovHostPath(), "script " + temp.Write("lost.kjs", Script(relay.Address(), "")), {}, temp.Path());

    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));
    const auto stalled = std::chrono::steady_clock::now();
    EXPECT_EQ(guest.Wait(), 81u) << guest.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - stalled, std::chrono::seconds(20));  // by its own, it would be 90
}

}  // namespace
}  // namespace qov::test
