#include "engine/job/purger.h"

#include "engine/files/name_rules.h"
#include "engine/files/names.h"
#include "engine/files/search.h"
#include "engine/job/open_files.h"
#include "engine/util/path.h"

namespace qov {

Purger::Purger(JobState& job, SourceItem item, std::string top, bool mayDelete)
    : job_(job), item_(std::move(item)), top_(std::move(top)), mayDelete_(mayDelete) {
    if (!IsFolder())
        job_.reporter.FileBegins(FileDirection::Sending, item_.Path());
    if (const DWORD error = item_.CheckNames())
        End(FTErrorStatus(error));
    else if (!IsFolder() && job_.Exclusion(item_.entry) != QovResult::Ok)
        End();
    else
        AskAbout(item_.target);
}

void Purger::OnMessage(const CommMsg& message) {
    if (!IsFileReply(message.code))
        return;
    const auto reply = message.As<ResultBlock>();
    const bool absent = reply.status == QovResult::FileNotFound || reply.status == QovResult::PathNotFound;
    if (job_.cancelled)
        End();
    else if (!absent && reply.status != QovResult::FileExists)
        End({reply.status == QovResult::Ok ? QovResult::IoError : reply.status, reply.systemError});
    else if (state_ == State::AskingAboutItem)
        absent ? OnAbsent() : End();
    else
        absent ? End({}, Result::TopAbsent) : Delete();
}

void Purger::AskAbout(const std::string& name) {
    const KJFileEntry& entry = item_.entry;
    job_.session.ToPeer().SendBatch(FTMSG_FILE_BEGIN, FileBeginMsg{job_.flags | JobFlag::TestExistence, entry.size,
                                                                   entry.attributes, entry.dates, name});
}

void Purger::OnAbsent() {
    if (!mayDelete_)
        return End();
    state_ = State::AskingAboutTop;
    AskAbout(top_);
}

void Purger::Delete() {
    const std::string path(IsFolder() ? WithoutBackslash(item_.folder) : item_.Path());
    if (IsFolder()) {
        // A folder still holds what was kept in it, which has been reported already.
        const DWORD error = KJDirRemove(path, job_.User());
        if (error != ERROR_DIR_NOT_EMPTY && !IsNotFound(error)) {
            job_.reporter.Deleted(LogType::FolderDeleted, path, error);
            if (error)
                job_.NoteFailure(FTErrorStatus(error));
        }
        return End();
    }

    // What another job is at, its temporary file above all, is left alone.
    if (const OpenFileClaim claim = OpenFileClaim::FTOpenFileAdd(path, FileUse::Writing)) {
        // Deleting a link would delete the file that it leads to, which may lie anywhere.
        if (IsFileLink(item_.folder, item_.entry.name, job_.User())) {
            job_.reporter.FTJobReport(LogType::FileSkipped, {}, path);
            return End();
        }
        const DWORD error = KJFileForceDelete(path, item_.entry.attributes, job_.User());
        if (!IsNotFound(error)) {
            job_.reporter.FTJobReport(LogType::FileMissing, {}, path);
            job_.reporter.Deleted(LogType::FileDeleted, path, error);
            job_.NoteFailure(FTErrorStatus(error));
        }
    }
    End();
}

void Purger::End(JobOutcome outcome, Result result) {
    if (!IsFolder())
        job_.reporter.FTJobReport(LogType::ReadClose, outcome);
    if (!job_.flags.has(JobFlag::SkipReadError))
        job_.NoteFailure(outcome);
    result_ = result;
}

}  // namespace qov
