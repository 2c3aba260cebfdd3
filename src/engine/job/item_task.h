// What the sending side does about one file or folder, and what those tasks share with the walk that starts them.
#pragma once

#include <string>

#include "common/launch/impersonation.h"
#include "engine/job/outcome.h"
#include "engine/job/reporter.h"
#include "engine/session/service.h"
#include "engine/wire/file_messages.h"

namespace qov {

struct JobState {
    FTrans& session;
    JobReporter& reporter;
    JobFlags flags;
    QovDateTime dateFilter;
    bool cancelled = false;

    // The first failure that nobody was asked about. The job goes on, and ends with it.
    JobOutcome failure{};

    UserContext User() const { return session.Granted().userContext; }

    void NoteFailure(JobOutcome outcome) {
        if (!failure.Failed())
            failure = outcome;
    }

    // SkippedAttribute or SkippedDate for a file that the job leaves out, else Ok.
    QovResult Exclusion(const KJFileEntry& file) const;
};

struct SourceItem {
    std::string folder;  // with its separator
    KJFileEntry entry;   // without a name when the folder itself is meant
    std::string target;  // on the other side
    // The other side would take a part of the name for a variable, and so write to another file.
    bool misread = false;

    std::string Path() const { return folder + entry.name; }

    // 0, or why the item cannot be named on this side or on the other.
    DWORD CheckNames() const;
};

class ItemTask {
public:
    enum class Result {
        Pending,
        Done,          // whether or not the file went
        FolderAbsent,  // the other side lacks the item's folder
        TopAbsent,     // and even the job's
    };

    virtual ~ItemTask() = default;

    // Anything that the other end sends back, awaited or not.
    virtual void OnMessage(const CommMsg& message) = 0;
    virtual void OnAnswer(const AnswerMsg&) {}

    // Returns whether it could go on at once. A cancel takes effect here, once no reply is outstanding.
    virtual bool Step() { return false; }

    Result Outcome() const { return result_; }

protected:
    Result result_ = Result::Pending;
};

constexpr bool IsFileReply(FTMsgCode code) {
    return code == FTMSG_FILE_REPLY || code == FTMSG_FILE_REPLY_INFO;
}

}  // namespace qov
