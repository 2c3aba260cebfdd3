#include "engine/job/transfer_job.h"

#include <algorithm>

#include "engine/files/name_rules.h"
#include "engine/job/folder_sender.h"
#include "engine/job/purger.h"
#include "engine/job/sender.h"
#include "engine/util/path.h"
#include "engine/util/text.h"

namespace qov {

FTJob::FTJob(FTrans& session, JobReporter& reporter, const JobStartMsg& request)
    : job_{session, reporter, request.flags, request.dateFilter},
      pattern_(QovPathSplitFile(request.source).file),
      targetFolder_(QovPathSplitFile(request.target).folder),
      names_(pattern_, QovPathSplitFile(request.target).file),
      folders_(QovPathSplitFile(request.source).folder, job_.User()) {
    BeginFolder();
}

void FTJob::OnMessage(const CommMsg& message) {
    if (HasPendingTask())
        task_->OnMessage(message);
}

void FTJob::OnAnswer(const AnswerMsg& answer) {
    if (HasPendingTask())
        task_->OnAnswer(answer);
}

bool FTJob::Step() {
    if (HasPendingTask())
        return task_->Step() || !HasPendingTask();
    if (task_)
        OnTaskEnded();
    else if (job_.cancelled)
        End({QovResult::Cancelled});
    else if (!job_.session.CanSend())
        return false;
    else if (phase_ == Phase::Files)
        FTJobEnumFiles();
    else if (phase_ == Phase::Subfolders)
        FTJobWalkFolders();
    else
        LeaveFolder();
    return !Ended();
}

SourceItem FTJob::CurrentFolderItem() const {
    return {folders_.Folder(), {}, targetFolder_ + std::string(folders_.Relative())};
}

// A served end expands the whole of a name. Its variables are taken to be those of this machine.
SourceItem FTJob::ToSend(SourceItem item) const {
    const std::string found = std::string(folders_.Relative()) + (names_.IsFixed() ? "" : item.entry.name);
    item.misread = job_.session.IsSlot() && HoldsVariable(found);
    return item;
}

// ---- The files of a folder ----

void FTJob::BeginFolder() {
    files_.emplace(folders_.Folder(), pattern_, FolderListing::Of::Files, job_.User());
    foundFile_ = false;
    movedNames_.clear();
    phase_ = Phase::Files;
}

void FTJob::FTJobEnumFiles() {
    SourceItem item = CurrentFolderItem();
    if (const DWORD error = files_->Next(item.entry))
        return OnLastFile(error);
    foundFile_ = true;
    // Deleting a link would delete the file that it leads to, which may lie anywhere. A purge asks only about what it
    // is to delete, because the look opens the file, and a job that runs the other way cannot replace an open file.
    if (job_.flags.has(JobFlag::DeleteSource) && IsFileLink(item.folder, item.entry.name, job_.User())) {
        job_.reporter.FTJobReport(LogType::FileSkipped, {}, item.Path());
    } else if (!IsPurge()) {
        FTJobSend(std::move(item));
    } else if (const std::optional<std::string> origin = names_.Reversed().Origin(item.entry.name)) {
        // A clone of some files only, such as "*.txt", is about the files here that those would have become.
        item.target += *origin;
        StartPurger(std::move(item));
    }
}

void FTJob::OnLastFile(DWORD error) {
    phase_ = Phase::Subfolders;
    if (error == ERROR_FILENAME_EXCED_RANGE && !folders_.AtTop()) {
        FailFolder(folders_.Folder(), error);
        phase_ = Phase::Leaving;
    } else if (!IsNotFound(error)) {
        End({QovResult::IoError, error});
    } else if (error == ERROR_PATH_NOT_FOUND) {
        folders_.AtTop() ? OnSourceMissing() : LeaveFolder();
    } else if (!foundFile_ && !IsPurge()) {
        OnFolderWithoutFiles();
    }
}

void FTJob::OnFolderWithoutFiles() {
    const bool namedFile = pattern_.find('*') == pattern_.npos;
    if (namedFile && folders_.AtTop())
        End({QovResult::FileNotFound});
    else if (!namedFile && job_.session.PeerHello().rights.has(Right::EmptyFolders))
        task_ = std::make_unique<FolderSender>(job_, ToSend(CurrentFolderItem()));
    else
        unsent_.push_back(folders_.Folder());
}

// The job that runs the other way may be about to create it.
void FTJob::OnSourceMissing() {
    const bool twoWay = job_.flags.has(JobFlag::CompareTimes) && !job_.flags.has(JobFlag::OneWay);
    End({IsPurge() || twoWay ? QovResult::Ok : QovResult::PathNotFound});
}

// ---- Its sub-folders ----

void FTJob::FTJobWalkFolders() {
    if (!job_.flags.has(JobFlag::Subfolders))
        return End(job_.failure);

    KJFileEntry folder;
    if (const DWORD error = folders_.NextSubfolder(folder))
        return IsNotFound(error) ? FinishFolder() : End({QovResult::IoError, error});

    // A job that deletes stays inside its tree.
    if (folders_.FoundLink() && DeletesHere())
        job_.reporter.FTJobReport(LogType::FileSkipped, {}, folders_.Folder() + folder.name);
    else if (const DWORD error = folders_.Enter(folder.name))
        FailFolder(folders_.Folder() + folder.name, error);
    else
        BeginFolder();
}

void FTJob::FinishFolder() {
    phase_ = Phase::Leaving;
    const std::string& folder = folders_.Folder();
    const bool unsent = !unsent_.empty() && unsent_.back() == folder;
    if (unsent)
        unsent_.pop_back();

    if (IsPurge()) {
        // Only what the folder still holds keeps it. Where that cannot be seen, removing it tells, as it takes an empty
        // folder only.
        if (!folders_.AtTop() && CheckFolderEmpty(folder, job_.User()) != ERROR_DIR_NOT_EMPTY)
            StartPurger(CurrentFolderItem());
    } else if (job_.flags.has(JobFlag::DeleteSource) && !unsent) {
        if (const DWORD error = RemoveCurrentFolder(folders_, job_.User()); error != ERROR_CURRENT_DIRECTORY)
            job_.reporter.Deleted(LogType::FolderDeleted, WithoutBackslash(folder), error);
    }
}

void FTJob::LeaveFolder() {
    phase_ = Phase::Subfolders;
    if (!folders_.Leave())
        End(job_.failure);
}

// ---- Tasks and results ----

void FTJob::FTJobSend(SourceItem item) {
    const std::string name = names_.Apply(item.entry.name);
    item.target += name;

    // What a move has put under this name already may be the only copy, and no rule given beforehand meant that.
    JobFlags flags = job_.flags;
    if (flags.has(JobFlag::DeleteSource) && !movedNames_.insert(QovStrUpr(name)).second)
        flags.clear(JobFlag::OverwriteExisting);
    task_ = std::make_unique<FileSender>(job_, ToSend(std::move(item)), flags);
}

void FTJob::StartPurger(SourceItem item) {
    // A clone of one named file deletes nothing: the name may be mistyped. And an answer says nothing about this item
    // when the served end takes two percent signs in the question for a variable.
    const bool looksLikeVariable =
        job_.session.IsSlot() && std::count(item.target.begin() + targetFolder_.size(), item.target.end(), '%') > 1;
    task_ = std::make_unique<Purger>(job_, std::move(item), targetFolder_, !names_.IsFixed() && !looksLikeVariable);
}

void FTJob::OnTaskEnded() {
    const ItemTask::Result result = std::exchange(task_, nullptr)->Outcome();
    if (result == ItemTask::Result::TopAbsent)
        return End({QovResult::PathNotFound});
    if (result == ItemTask::Result::FolderAbsent) {
        files_->Close();
        unsent_.push_back(folders_.Folder());
    }
}

void FTJob::FailFolder(const std::string& path, DWORD error) {
    job_.reporter.FTJobReport(LogType::FolderMissing, FTErrorStatus(error), path);
    job_.NoteFailure(FTErrorStatus(error));
}

void FTJob::End(JobOutcome outcome) {
    phase_ = Phase::Ended;
    job_.session.FTDeliver(FTMSG_JOB_STARTED, JobResult{job_.session.SlotId(), outcome.status, outcome.extended});
}

}  // namespace qov
