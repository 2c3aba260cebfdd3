// The inside of a running script. Each statement is started by one function, which either ends it or says what it
// awaits; an event that is not awaited is ignored, so a statement ends exactly once however late events come.
#pragma once

#include "engine/link/window_link.h"
#include "engine/local/delete_job.h"
#include "engine/local/run_job.h"
#include "script/language/cmd_parser.h"
#include "script/runtime/connect_target.h"
#include "script/runtime/file_prompt.h"
#include "script/runtime/script_log.h"
#include "script/runtime/transfer_settings.h"
#include "script/runtime/wait_deadline.h"

namespace qov {

enum class Awaiting {
    Nothing,        // no statement runs
    Start,          // its KJ_SCRIPT_EVENT
    Hello,          // the command manager's
    ConnectAnswer,  // the application's
    OpenReply,      // a job session
    FinishAnswer,   // the application's, after a hang-up
    Retry,          // the deadline, to connect again
    Deadline,       // of a WAIT
    Jobs,           // the results of a transfer
    Reply,          // the message `replyCode`
    LocalJob,       // KJ_JOB_DONE
};

enum class CancelState { None, Requested, Sent };
enum class RecordState { None, Started, Ended };

struct Outcome {
    QovResult result = QovResult::Ok;
    uint32_t exError = 0;
};

// Made anew for every statement.
struct Statement {
    Awaiting awaiting = Awaiting::Nothing;
    std::string text;
    CmdLine line;
    bool malformed = false;
    RecordState records = RecordState::None;

    CancelState cancel = CancelState::None;
    uint32_t cancelCountdown = 0;  // seconds
    LocalTime deadline;
    FTMsgCode replyCode = FTMSG_NONE;
    bool oneJobMayFindNothing = false;  // see SyncsOneFile

    Outcome pending;                  // what it ends with once the jobs, or the application, have finished
    std::optional<Outcome> deferred;  // replaces the result: the reason for a cancel that the script made itself

    ScriptCommandId Command() const { return CmdLineGetCommandId(line); }
};

// How long an OnError retry waits before its file is tried again: whatever failed gets a moment to pass.
constexpr unsigned kRetryPauseMilliseconds = 1000;

// The script window's timers: a tick every second, and one retry pause for each host.
constexpr int kTickTimer = 1;
constexpr int kFirstRetryTimer = 2;

// What the questions about a transfer's files have settled so far.
struct QuestionState {
    struct Retries {
        std::string file;
        uint32_t count = 0;
        bool pausing = false;  // the retry is answered when the pause ends
    };

    JobFlags rules;
    std::array<Retries, kMaxScriptHosts> retries;
    ScriptOverwriteDlgProc* prompt = nullptr;  // while one is open
};

// Made anew for every CONNECT.
struct ScriptConnection {
    // Posted to the application when the script hangs up.
    struct Notice {
        HWND window = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    ConnectTarget target;
    CmdLine line;
    std::string statement;  // with its password masked
    std::string address;    // what the command manager calls
    Notice hangUpNotice;
    uint32_t attempts = 0;
};

struct Script : ScriptContext {
    uint32_t number = 0;
    bool ending = false;  // since "SCRIPTEND"
    CmdParser parser = CmdParserCreate();
    ScriptSettings settings;
    ScriptLog log{*this};
    Statement current;
    QuestionState questions;

    WindowLink link;
    FTHelloBody managerHello;
    ScriptConnection connection;
    std::array<uint32_t, kMaxScriptHosts> formerSessions{};  // of the last hang-up; they may still report errors

    QovRunJob runJob;
    QovDeleteJob deleteJob;
};

// statement_end.cpp: the records of a statement, and its end.
void ScriptStartRecord(Script& script);
void ScriptEndRecord(Script& script, Outcome outcome);
void ScriptPostUser(Script& script, Outcome outcome);
inline void ScriptPostUser(Script& script, QovResult result, uint32_t exError = 0) {
    ScriptPostUser(script, Outcome{result, exError});
}

// cancel.cpp. A request is acted on by the next check, unless the statement is one that runs to its end.
void ScriptRequestCancel(Script& script);
void ScriptCheckCancel(Script& script);
void ScriptExtendCancelWait(Script& script, uint32_t seconds);
void ScriptCountCancelDown(Script& script);

// connection.cpp: the link to the command manager, and the hosts behind it.
void ScriptConnect(Script& script);
void ScriptConnectEnd(Script& script);
void ScriptXConnect(Script& script);
void ScriptXConnectEnd(Script& script);
void ScriptConnectByName(Script& script);
void ScriptOpenSession(Script& script, uint32_t encryption);
void ScriptAbandonOpen(Script& script);
void ScriptCloseLink(Script& script);
void ScriptOnHello(Script& script, const FTHelloBody& hello);
void ScriptOnOpenReply(Script& script, const OpenReply& reply);
void ScriptOnSessionFailure(Script& script, const ResultMsg& failure);
void ScriptOnLinkFailure(Script& script, uint32_t transportStatus);
void ScriptOnGuestPost(Script& script, WPARAM wParam, LPARAM lParam);

// transfer.cpp: COPY, MOVE, SYNC and CLONE.
void ScriptStartTransfer(Script& script);
void ScriptOnJobResult(Script& script, const JobResult& result);
void ScriptOnQuestion(Script& script, const FileQuestion& question);
void ScriptEndRetryPause(Script& script, size_t host);

// commands.cpp: the statements that are one request and one reply, or need no host.
void ScriptSet(Script& script);
void ScriptWait(Script& script);
void ScriptRun(Script& script);
void ScriptBrowse(Script& script);
void ScriptDelete(Script& script);
void ScriptSystemCommand(Script& script, FTMsgCode request, FTMsgCode reply);
void ScriptUserCommand(Script& script);
void ScriptOnReply(Script& script, const CommMsg& reply);

}  // namespace qov
