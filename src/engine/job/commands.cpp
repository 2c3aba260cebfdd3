#include "engine/job/commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/app/posters.h"
#include "engine/files/error_mode.h"
#include "engine/files/volumes.h"
#include "engine/job/file_system_path.h"
#include "engine/job/rights.h"
#include "engine/util/path.h"

namespace qov {
namespace {

// The program or document that a command line names first. What follows is the program's own business.
std::string_view LeadingProgram(std::string_view commandLine) {
    commandLine.remove_prefix(std::min(commandLine.find_first_not_of(" \t"), commandLine.size()));
    if (commandLine.starts_with('"'))
        return commandLine.substr(1, commandLine.find('"', 1) - 1);
    return commandLine.substr(0, commandLine.find_first_of(" \t"));
}

}  // namespace

JobDone JobCommands::Mailbox::Sender(FTrans& session) {
    return [this, &session](QovResult result, DWORD error) {
        {
            const std::scoped_lock lock(mutex_);
            outcome_ = {result, error};
        }
        session.Wake();
    };
}

std::optional<JobOutcome> JobCommands::Mailbox::Take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(outcome_, std::nullopt);
}

bool JobCommands::Handles(FTMsgCode code) {
    constexpr std::array kCodes = {FTMSG_RUN,      FTMSG_RUN_EX,      FTMSG_RUN_CANCEL,  FTMSG_DEL,
                                   FTMSG_DEL_WAIT, FTMSG_SOURCE_LIST, FTMSG_LOGOFF,      FTMSG_RESTART,
                                   FTMSG_POWEROFF, FTMSG_LOCK,        FTMSG_USER_COMMAND};
    return std::ranges::find(kCodes, code) != kCodes.end();
}

void JobCommands::FTJobCommand(const CommMsg& command) {
    const PeerAddress peer = session_.Peer();
    switch (command.code) {
    case FTMSG_RUN: return Run(command.As<PlainRunRequest>().request);
    case FTMSG_RUN_EX: return Run(command.As<QovRunRequest>());
    case FTMSG_RUN_CANCEL: return CancelRun();
    case FTMSG_DEL: return Delete(command.As<DelRequest>());
    case FTMSG_DEL_WAIT: return CancelDelete();
    case FTMSG_SOURCE_LIST: return FTJobSourceList(command.As<SourceListRequest>());
    case FTMSG_LOGOFF: return ReplyAnswer(FTMSG_LOGOFF_DONE, PostUserLogoff(peer));
    case FTMSG_RESTART: return ReplyAnswer(FTMSG_RESTART_DONE, PostUserRestart(peer));
    case FTMSG_POWEROFF: return ReplyAnswer(FTMSG_POWEROFF_DONE, PostUserPowerOff(peer));
    case FTMSG_LOCK: return ReplyAnswer(FTMSG_LOCK_DONE, PostUserLockWorkstation(peer));
    case FTMSG_USER_COMMAND:
        return ReplyAnswer(FTMSG_USER_COMMAND_DONE, PostUserPeerCommand(peer, command.As<UserCommandMsg>().command));
    default: return;
    }
}

void JobCommands::ReportFinished() {
    if (const std::optional<JobOutcome> outcome = runResult_.Take())
        ReplyRun(*outcome);
    if (const std::optional<JobOutcome> outcome = deleteResult_.Take())
        Reply(FTMSG_DEL_DONE, *outcome);
}

void JobCommands::Run(const QovRunRequest& request) {
    run_.Stop();
    ReportFinished();
    program_ = QovExpandEnv(request.program).value_or(request.program);
    const FTHelloBody& granted = session_.Granted();
    if (!granted.rights2.has(Right2::Run))
        return ReplyRun({QovResult::NoWriteRight});
    const std::string directory = QovExpandEnv(request.directory).value_or(request.directory);
    if (!IsFileSystemPath(LeadingProgram(program_)) || !IsFileSystemPath(directory))
        return ReplyRun({QovResult::IoError, ERROR_INVALID_NAME});
    if (const DWORD error = run_.QovRunProgram(request, granted.userContext, runResult_.Sender(session_)))
        ReplyRun({QovResult::IoError, error});
}

void JobCommands::CancelRun() {
    run_.Stop();
    runResult_.Take();
    ReplyRun({QovResult::Cancelled});
}

void JobCommands::ReplyRun(JobOutcome outcome) {
    PostUserJob(session_.Peer(), program_, outcome.status, outcome.extended);
    Reply(FTMSG_RUN_DONE, outcome);
}

void JobCommands::Delete(const DelRequest& request) {
    ReportFinished();
    const FTHelloBody& granted = session_.Granted();
    if (const QovResult missing = CheckDeleteRights(granted, request); missing != QovResult::Ok)
        return Reply(FTMSG_DEL_DONE, {missing});
    if (!IsFileSystemPath(QovExpandEnv(request.path).value_or(request.path)))
        return Reply(FTMSG_DEL_DONE, {QovResult::IoError, ERROR_INVALID_NAME});
    if (const DWORD error =
            delete_.QovStartDeleteJob(request, granted.userContext, session_.Peer(), deleteResult_.Sender(session_)))
        Reply(FTMSG_DEL_DONE, {QovResult::IoError, error});
}

void JobCommands::CancelDelete() {
    delete_.Stop();
    deleteResult_.Take();
    Reply(FTMSG_DEL_DONE, {QovResult::Cancelled});
}

void JobCommands::FTJobSourceList(const SourceListRequest& request) {
    SourceListReply reply{.slotId = session_.SlotId()};
    if (!session_.Granted().rights.has(Right::Read)) {
        reply.status = QovResult::NoReadRight;
    } else if ((reply.systemError = List(request, reply))) {
        reply.status = QovResult::IoError;
        reply.entry.reset();
    }
    session_.FTDeliver(reply);
}

DWORD JobCommands::List(const SourceListRequest& request, SourceListReply& reply) {
    const UserContext user = session_.Granted().userContext;
    const NoErrorBoxes quiet(user);
    DWORD error = ERROR_SUCCESS;
    switch (request.mode) {
    case SourceListMode::First:
        error = IsFileSystemPath(request.path) ? KJFileFindFirst(request.path, reply.entry.emplace(), search_, user)
                                               : ERROR_INVALID_NAME;
        break;
    case SourceListMode::Next: error = KJFileFindNext(search_, reply.entry.emplace()); break;
    case SourceListMode::End: KJFileFindClose(search_); break;
    case SourceListMode::Drives: reply.drives = FTDriveList(user); break;
    default: return ERROR_INVALID_PARAMETER;
    }
    return reply.entry && reply.entry->name.size() >= kNameFieldSize ? ERROR_FILENAME_EXCED_RANGE : error;
}

void JobCommands::Reply(FTMsgCode code, JobOutcome outcome) {
    session_.FTDeliver(code, JobResult{session_.SlotId(), outcome.status, outcome.extended});
}

// `answer` is the application's.
void JobCommands::ReplyAnswer(FTMsgCode code, uint32_t answer) {
    Reply(code, {answer ? QovResult::IoError : QovResult::Ok, answer});
}

}  // namespace qov
