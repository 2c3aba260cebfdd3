// Tells the script and the application what a job is doing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/posters.h"
#include "engine/job/outcome.h"
#include "engine/log/log_type.h"
#include "engine/session/service.h"

namespace qov {

class JobReporter {
public:
    explicit JobReporter(FTrans& session) : session_(session) {}

    // An event that only the script hears of.
    void FTJobReport(LogType kind, JobOutcome outcome = {}, std::string_view path = {});

    // LogType::FileDeleted or LogType::FolderDeleted.
    void Deleted(LogType kind, std::string_view path, DWORD error);

    // The life of one file.
    void FileBegins(FileDirection direction, std::string_view path);
    void SourceOpened(uint64_t size);
    void SetSize(uint64_t size) { size_ = remaining_ = size; }
    void FTJobProgress(uint64_t bytes);
    void StartOver() { remaining_ = size_; }
    void Trouble(JobOutcome outcome);  // a read or a write failed
    void FileEnds(JobOutcome outcome);

private:
    bool Sending() const { return direction_ == FileDirection::Sending; }
    void ReportProgress();
    void PostNotice(JobOutcome outcome);
    void OpenLine(JobOutcome outcome);
    void CloseLine(JobOutcome outcome);

    FTrans& session_;
    FileDirection direction_ = FileDirection::Sending;
    std::string path_;
    uint64_t size_ = 0;
    uint64_t remaining_ = 0;
    uint64_t unreported_ = 0;
    int64_t reportedAt_ = 0;
    bool noticePending_ = false;
    bool askedForLine_ = false;
    std::optional<uint32_t> line_;  // the application's status line for this file
};

}  // namespace qov
