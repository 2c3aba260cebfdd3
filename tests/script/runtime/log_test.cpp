#include <gmock/gmock.h>

#include "fixtures/file_fixtures.h"
#include "script/runtime/log_file.h"
#include "script/runtime/script_log.h"
#include "support/files.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// Each line's tag and text.
std::vector<std::string> Entries(const std::deque<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines)
        entries.push_back(line.substr(32));
    return entries;
}

class ScriptRecords : public testing::Test {
protected:
    ScriptRecords() {
        script.hostCount = 2;
        script.hosts = {{{.sessionId = 1}, {.transferFlags = JobFlag::Purge, .sessionId = 2}}};
    }

    void Report(uint32_t session, LogType type, std::string text = {}, uint32_t value = 0, QovResult status = {}) {
        log.ScriptLogRecord(StatusMsg{session, type, status, value, std::move(text)});
    }

    ScriptContext script;
    ScriptLog log{script};
};

TEST_F(ScriptRecords, TheReportsOfAFileAreNamedCountedAndLoggedTogether) {
    Report(1, LogType::ReadName, "a");
    Report(2, LogType::ReadName, "other");
    Report(1, LogType::ReadOpen, "\x01", 5);
    Report(1, LogType::WriteName, "b");
    Report(1, LogType::WriteBlock, "", 100);
    Report(1, LogType::WriteBlock, "", ERROR_DISK_FULL, QovResult::IoError);
    Report(3, LogType::ReadName, "from no session of ours");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(script.stats[0].fileSize, 4'294'967'301u);
    EXPECT_EQ(script.stats[0].totalDone, 100u);

    Report(1, LogType::ReadName, "a");
    log.ScriptLogRecord(LogRecord{.type = LogType::ConnectEnd});
    EXPECT_THAT(Entries(log.Lines()), ElementsAre("FILE RNAME,a", "FILE ROPEN,a", "FILE WNAME,b", "FILE WBLK ,b",
                                                  "FILE RNAME,a", "FILE RNAME,other"));
    EXPECT_EQ(script.stats[0].filesStarted, 1u);
    EXPECT_EQ(script.stats[1].filesStarted, 0u);
}

TEST_F(ScriptRecords, AFloodOfReportsLosesNoErrorAndNoStatement) {
    Report(1, LogType::ReadName, std::string(5000, 'x'));
    EXPECT_EQ(script.stats[0].sourceName.size(), 559u);
    for (int i = 0; i < 70'000; ++i)
        Report(1, LogType::FileSkipped);
    Report(1, LogType::FolderDeleted, "failed", 5, QovResult::IoError);
    log.ScriptLogRecord(LogRecord{.type = LogType::CopyEnd});

    ASSERT_EQ(log.Lines().size(), 65'537u);
    EXPECT_THAT(log.Lines()[65'535], EndsWith("failed"));
}

TEST_F(ScriptRecords, TheSidesOfATransferAreLabelled) {
    EXPECT_EQ(ScriptRecordSides(R"(COPY "a" "b" /D="c")", {}, {}), R"(COPY Guest:"a"   Host:"b" /D="c")");
    EXPECT_EQ(ScriptRecordSides(R"(COPY "a" "b")", JobFlag::FromHost, {}), R"(COPY Host:"a"   Guest:"b")");
}

TEST_F(ScriptRecords, AppendedRunsShareOneVersionLine) {
    const TempDir temp;
    log.ScriptLogRecord(LogRecord{.type = LogType::Set, .text = std::string(200, 'x')});
    const auto linesAfter = [&](bool append) {
        EXPECT_EQ(ScriptWriteLog({temp / "run.log", "", append}, log.Lines()), QovResult::Ok);
        return temp.Read("run.log").value().size() / double{kLogLineSize};
    };
    EXPECT_EQ(linesAfter(true), 4);
    EXPECT_EQ(linesAfter(true), 7);
    EXPECT_EQ(linesAfter(false), 4);

    EXPECT_EQ(ScriptWriteLog({temp / "no\\such.log"}, log.Lines()), QovResult::LogOpenError);
    const FileFault full(FileOperation::Write, "run.log", ERROR_DISK_FULL);
    EXPECT_EQ(ScriptWriteLog({temp / "run.log"}, log.Lines()), QovResult::LogWriteError);
    EXPECT_EQ(ScriptWriteLog({"none"}, log.Lines()), QovResult::Ok);
    EXPECT_EQ(TransferLogPath("D:run.log"), "D:run.log");
}

}  // namespace
}  // namespace qov::test
