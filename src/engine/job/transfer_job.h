// The sending side of a whole job: walks the source, folder by folder with its files first, and gives each item to a
// task. The script gets the job's result once, as FTMSG_JOB_STARTED.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files/error_mode.h"
#include "engine/files/folder_walk.h"
#include "engine/job/item_task.h"
#include "engine/job/target_name.h"

namespace qov {

class FTJob {
public:
    // The request's source is expanded already.
    FTJob(FTrans& session, JobReporter& reporter, const JobStartMsg& request);

    void OnMessage(const CommMsg& message);
    void OnAnswer(const AnswerMsg& answer);
    void Cancel() { job_.cancelled = true; }

    // Returns whether it could go on at once.
    bool Step();

    bool Ended() const { return phase_ == Phase::Ended; }

private:
    // Within the current folder.
    enum class Phase { Files, Subfolders, Leaving, Ended };

    bool IsPurge() const { return job_.flags.has(JobFlag::Purge); }
    bool DeletesHere() const { return job_.flags.hasAny({JobFlag::DeleteSource, JobFlag::Purge}); }
    bool HasPendingTask() const { return task_ && task_->Outcome() == ItemTask::Result::Pending; }
    SourceItem CurrentFolderItem() const;
    SourceItem ToSend(SourceItem item) const;

    void BeginFolder();
    void FTJobEnumFiles();
    void OnLastFile(DWORD error);
    void OnFolderWithoutFiles();
    void OnSourceMissing();
    void FTJobWalkFolders();
    void FinishFolder();
    void LeaveFolder();

    void FTJobSend(SourceItem item);
    void StartPurger(SourceItem item);
    void OnTaskEnded();
    void FailFolder(const std::string& path, DWORD error);
    void End(JobOutcome outcome);

    JobState job_;
    const NoErrorBoxes quiet_{job_.User()};
    const std::string pattern_;
    const std::string targetFolder_;
    const NameMapping names_;
    FolderWalk folders_;
    std::optional<FolderListing> files_;
    Phase phase_ = Phase::Files;
    bool foundFile_ = false;            // in the current folder
    std::set<std::string> movedNames_;  // that its files were given, in upper case
    std::vector<std::string> unsent_;   // folders on the way down to the current one that the other side did not get
    std::unique_ptr<ItemTask> task_;
};

}  // namespace qov
