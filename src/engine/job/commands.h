// The commands of a job session that move no files: run, delete, list, log off and the like, and user commands.
#pragma once

#include <optional>
#include <string>

#include "common/basics/sync.h"
#include "engine/files/search.h"
#include "engine/job/outcome.h"
#include "engine/local/delete_job.h"
#include "engine/local/run_job.h"
#include "engine/session/service.h"

namespace qov {

// Carries them out on this machine, with the rights that the session was granted.
class JobCommands {
public:
    explicit JobCommands(FTrans& session) : session_(session) {}

    // Whether the code is one of these commands.
    static bool Handles(FTMsgCode code);

    void FTJobCommand(const CommMsg& command);

    // Answers for the program or the deletion that has ended, if one has.
    void ReportFinished();

private:
    // Where a local job's thread leaves its result for the session's worker.
    class Mailbox {
    public:
        JobDone Sender(FTrans& session);
        std::optional<JobOutcome> Take();

    private:
        Mutex mutex_;
        std::optional<JobOutcome> outcome_;
    };

    void Run(const QovRunRequest& request);
    void CancelRun();
    void ReplyRun(JobOutcome outcome);
    void Delete(const DelRequest& request);
    void CancelDelete();
    void FTJobSourceList(const SourceListRequest& request);
    DWORD List(const SourceListRequest& request, SourceListReply& reply);
    void Reply(FTMsgCode code, JobOutcome outcome);
    void ReplyAnswer(FTMsgCode code, uint32_t answer);

    FTrans& session_;
    FileSearch search_;
    std::string program_;
    Mailbox runResult_;
    Mailbox deleteResult_;

    // Last, so that their threads end before the mailboxes go.
    QovRunJob run_;
    QovDeleteJob delete_;
};

}  // namespace qov
