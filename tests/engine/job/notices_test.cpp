// What the applications on the two ends hear of a job.
#include "engine/app/module_state.h"
#include "job_fixture.h"

namespace qov::test {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

constexpr uint32_t kLine = 42;
constexpr uint32_t kRefused = 1314;

class JobNotices : public JobFixture {
protected:
    JobNotices() {
        told.clear();
        StoreInitBlock({.version = QOV_VERSION, .callback = Listen, .callbackMask = QOV_MASK_STATUS | QOV_MASK_ERROR});
    }

    ~JobNotices() override { StoreInitBlock({}); }

    static uint32_t QOV_CALL Listen(QovAppMsg* message) {
        if (message->command == QOV_CMD_STATUS) {
            told.push_back((message->status.line == kLine ? "update " : "new ") + std::string(message->status.text));
            message->status.line = kLine;
        } else if (message->command == QOV_CMD_ERROR) {
            told.push_back("notice " + std::string(message->error.text));
        } else {
            told.push_back("command " + std::to_string(message->command));
            message->value = message->command == QOV_CMD_RESTART ? kRefused : 0;
        }
        return 0;
    }

    static inline std::vector<std::string> told;
};
INSTANTIATE_TEST_SUITE_P(, JobNotices, testing::Values(false), DirectionName);

TEST_P(JobNotices, EachFileHasALineThatEndsWithItsOutcome) {
    const std::string from = dir.Write("from\\a", "x");
    const std::string to = dir / "to\\a";
    {
        const FileFault fault(FileOperation::Write, "\\to\\", ERROR_DISK_FULL);
        Run(kMove);
    }
    const std::string error = "Error : " + to + ". Error code : 48, Extended error code : 112";
    EXPECT_THAT(told, IsSupersetOf({"update " + error, "notice " + error}));

    told.clear();
    Run(kMove);
    EXPECT_THAT(told, IsSupersetOf({"new Sending : " + from, "update Sent : " + from, "notice " + from,
                                    "new Receiving : " + to, "update Received : " + to, "new Deleted : " + from}));
}

TEST_P(JobNotices, SessionCommandsGetTheApplicationsAnswer) {
    const struct {
        FTMsgCode request, reply;
        int command;
    } cases[] = {{FTMSG_LOGOFF, FTMSG_LOGOFF_DONE, QOV_CMD_LOGOFF},
                 {FTMSG_RESTART, FTMSG_RESTART_DONE, QOV_CMD_RESTART},
                 {FTMSG_POWEROFF, FTMSG_POWEROFF_DONE, QOV_CMD_POWEROFF},
                 {FTMSG_LOCK, FTMSG_LOCK_DONE, QOV_CMD_LOCK},
                 {FTMSG_USER_COMMAND, FTMSG_USER_COMMAND_DONE, QOV_CMD_PEER_COMMAND}};
    for (const auto& c : cases) {
        rig.Command(c.request, UserCommandMsg{0, "text"});
        const JobResult result = rig.Result(c.reply);
        const bool refused = c.request == FTMSG_RESTART;
        EXPECT_EQ(result.result, refused ? QovResult::IoError : QovResult::Ok);
        EXPECT_EQ(result.extended, refused ? kRefused : 0);
        EXPECT_THAT(told, Contains("command " + std::to_string(c.command)).Times(1));
    }
}

}  // namespace
}  // namespace qov::test
