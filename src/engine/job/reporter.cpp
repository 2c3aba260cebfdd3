#include "engine/job/reporter.h"

#include <algorithm>
#include <utility>

#include "engine/wire/job_messages.h"

namespace qov {
namespace {

// A report counts its bytes in 32 bits.
constexpr uint64_t kMaxUnreported = 1 << 30;

std::string Line(std::string_view verb, std::string_view path) {
    return std::string(verb).append(" : ").append(path);
}

}  // namespace

void JobReporter::FTJobReport(LogType kind, JobOutcome outcome, std::string_view path) {
    StatusMsg status{session_.SlotId(), kind, outcome.status, outcome.extended, {}};
    if (!path.empty())
        status.text.append(session_.IsSlot() ? "Guest:\"" : "Host:\"").append(path).append("\"");
    session_.FTDeliver(status);
}

void JobReporter::Deleted(LogType kind, std::string_view path, DWORD error) {
    if (!error)
        PostUserStatus(session_.Peer(), Line("Deleted", path));
    FTJobReport(kind, FTErrorStatus(error), path);
}

void JobReporter::FileBegins(FileDirection direction, std::string_view path) {
    direction_ = direction;
    path_ = path;
    size_ = remaining_ = unreported_ = 0;
    reportedAt_ = QovTime();
    noticePending_ = true;
    askedForLine_ = false;
    line_.reset();
    FTJobReport(Sending() ? LogType::ReadName : LogType::WriteName, {}, path);
}

void JobReporter::SourceOpened(uint64_t size) {
    SetSize(size);
    StatusMsg status{.slotId = session_.SlotId(), .kind = LogType::ReadOpen};
    status.SetFileSize(size);
    session_.FTDeliver(status);
}

void JobReporter::FTJobProgress(uint64_t bytes) {
    remaining_ -= std::min(bytes, remaining_);
    unreported_ += bytes;
    if (Sending() || QovTime() != reportedAt_ || unreported_ >= kMaxUnreported)
        ReportProgress();
}

void JobReporter::Trouble(JobOutcome outcome) {
    PostNotice(outcome);
    OpenLine(outcome);
    if (!Sending())
        FTJobReport(LogType::WriteBlock, outcome);
}

void JobReporter::FileEnds(JobOutcome outcome) {
    if (!Sending())
        ReportProgress();
    PostNotice(outcome);
    if (line_)
        CloseLine(outcome);
    FTJobReport(Sending() ? LogType::ReadClose : LogType::WriteClose, outcome);
}

// The script counts the bytes that arrive, not those that leave.
void JobReporter::ReportProgress() {
    OpenLine({});
    PostUserProgress(session_.Peer(), QOV_PROGRESS_BYTES, path_, static_cast<uint32_t>(size_),
                     static_cast<uint32_t>(remaining_));
    if (!Sending())
        FTJobReport(LogType::WriteBlock, {QovResult::Ok, static_cast<uint32_t>(unreported_)});
    unreported_ = 0;
    reportedAt_ = QovTime();
}

void JobReporter::PostNotice(JobOutcome outcome) {
    if (std::exchange(noticePending_, false))
        PostUserError(session_.Peer(), direction_, path_, outcome.status, outcome.extended);
}

void JobReporter::OpenLine(JobOutcome outcome) {
    if (std::exchange(askedForLine_, true))
        return;
    const PeerAddress peer = session_.Peer();
    const std::string text = outcome.Failed() ? FileErrorText(path_, outcome.status, outcome.extended)
                                              : Line(Sending() ? "Sending" : "Receiving", path_);
    if (const uint32_t line = PostUserStatus(peer, text); line != QOV_STATUS_NEW_LINE)
        line_ = line;
    if (outcome.Failed())
        PostUserProgress(peer, QOV_PROGRESS_BEGIN_ERROR, path_, ToCode(outcome.status));
    else
        PostUserProgress(peer, QOV_PROGRESS_FILE_BEGIN, path_, static_cast<uint32_t>(size_));
}

void JobReporter::CloseLine(JobOutcome outcome) {
    const std::string verb = Sending() ? "Sent" : "Received";
    const PeerAddress peer = session_.Peer();
    std::string text;
    if (!outcome.Failed()) {
        text = Line(verb, path_);
        PostUserProgress(peer, QOV_PROGRESS_FILE_END, path_, static_cast<uint32_t>(size_));
    } else if (outcome.status == QovResult::Cancelled) {
        text = Line(verb + " (Cancelled)", path_) + ' ';
        PostUserProgress(peer, QOV_PROGRESS_CANCELLED, path_);
    } else {
        text = FileErrorText(path_, outcome.status, outcome.extended);
        PostUserProgress(peer, QOV_PROGRESS_END_ERROR, path_, ToCode(outcome.status));
    }
    PostUserStatus(peer, text, *line_);
    line_.reset();
}

}  // namespace qov
