// Has the other side create a folder that no file brings along.
#pragma once

#include "engine/job/item_task.h"

namespace qov {

// Ends with FolderAbsent when that fails.
class FolderSender final : public ItemTask {
public:
    FolderSender(JobState& job, const SourceItem& folder) : job_(job) {
        if (const DWORD error = folder.CheckNames())
            End(FTErrorStatus(error));
        else
            job.session.ToPeer().SendBatch(FTMSG_FOLDER_BEGIN, FileBeginMsg{.name = folder.target});
    }

    void OnMessage(const CommMsg& message) override {
        if (message.code == FTMSG_FOLDER_DONE) {
            const auto done = message.As<DoneMsg>();
            End({done.status, done.value});
        }
    }

private:
    void End(JobOutcome outcome) {
        if (!job_.flags.has(JobFlag::SkipWriteError))
            job_.NoteFailure(outcome);
        result_ = outcome.Failed() ? Result::FolderAbsent : Result::Done;
    }

    JobState& job_;
};

}  // namespace qov
