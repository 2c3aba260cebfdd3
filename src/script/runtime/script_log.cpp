#include "script/runtime/script_log.h"

#include <utility>

#include "script/language/grammar.h"
#include "zwl/list_box.h"

namespace qov {
namespace {

constexpr size_t kMaxHeldRecords = 9;
constexpr size_t kMaxNameLength = sizeof(QovScriptStats::sourceName) - 1;

// From here on, what went well with single files is no longer kept. Statements and errors still are.
constexpr size_t kMaxRoutineLines = 65535;

// Reports that come for every block or every attempt.
bool IsMereProgress(const LogRecord& record) {
    switch (record.type) {
    case LogType::ReadBlock:
    case LogType::WriteBlock:
    case LogType::LockedForRead:
    case LogType::LockedForWrite:
    case LogType::DeltaCancelled: return record.error == QovResult::Ok;
    default: return false;
    }
}

// Also gives the record the name of its file, which a job reports only once.
void ScriptUpdateStats(ScriptHostStats& stats, JobFlags jobFlags, LogRecord& record, uint64_t fileSize) {
    switch (record.type) {
    case LogType::ReadName: {
        const std::string_view name = std::string_view(record.text).substr(0, kMaxNameLength);
        if (name != stats.sourceName && !jobFlags.has(JobFlag::Purge))
            ++stats.filesStarted;
        stats.sourceName = name;
        stats.targetName.clear();
        stats.deletePending = false;
        break;
    }
    case LogType::WriteName: stats.targetName.assign(record.text, 0, kMaxNameLength); break;
    case LogType::ReadOpen:
        record.text = stats.sourceName;
        stats.fileStart = QovTime();
        stats.fileOpen = true;
        stats.fileDone = 0;
        stats.fileSize = record.error == QovResult::Ok ? fileSize : 0;
        break;
    case LogType::ReadBlock:
    case LogType::WriteBlock:
        record.text = record.type == LogType::ReadBlock ? stats.sourceName : stats.targetName;
        // With an error the value is a system error, not a count.
        if (record.error == QovResult::Ok) {
            stats.fileDone += record.exError;
            stats.totalDone += record.exError;
        }
        break;
    case LogType::WriteOpen:
    case LogType::WriteClose: record.text = stats.targetName; break;
    case LogType::ReadClose:
    case LogType::FileDeleted:
    case LogType::FileNewer:
    case LogType::AttributesDiffer: record.text = stats.sourceName; break;
    default: break;
    }
}

}  // namespace

std::optional<size_t> ScriptFindHost(const ScriptContext& script, uint32_t sessionId) {
    for (size_t host = 0; host < script.hostCount; ++host) {
        if (script.hosts[host].sessionId == sessionId)
            return host;
    }
    return std::nullopt;
}

std::string ScriptRecordSides(std::string_view statement, JobFlags transferFlags, ScriptFlags callerFlags) {
    const char* guest = "Guest:";
    const char* host = callerFlags.has(ScriptFlag::Local) ? guest : "Host:";
    const bool fromHost = transferFlags.has(JobFlag::FromHost);

    std::string text;
    int quotes = 0;
    for (const char c : statement) {
        const int quote = c == '"' ? ++quotes : 0;
        if (quote == 1)
            text += fromHost ? host : guest;
        if (quote == 3)
            text += fromHost ? guest : host;
        text += c;
        if (quote == 2)
            text += "  ";
    }
    return text;
}

void ScriptLog::ScriptLogRecord(const LogRecord& record) {
    if (script_.observer)
        script_.observer->OnRecord(record, std::nullopt);

    for (size_t host = 0; host < kMaxScriptHosts; ++host) {
        ScriptFlushPending(host);
        script_.stats[host].sourceName.clear();
        script_.stats[host].targetName.clear();
    }
    if (record.type != LogType::Connect && record.type != LogType::ConnectEnd)
        ScriptLogLine(record);
}

void ScriptLog::ScriptLogRecord(StatusMsg report) {
    const auto host = ScriptFindHost(script_, report.slotId);
    if (!host)
        return;

    const uint64_t fileSize = report.FileSize();
    LogRecord record{report.slotId, report.kind, report.status, report.value, std::move(report.text)};
    record.text.resize(std::min(record.text.size(), kMaxStatementLength));
    ScriptUpdateStats(script_.stats[*host], script_.hosts[*host].transferFlags, record, fileSize);
    if (script_.observer)
        script_.observer->OnRecord(record, host);
    if (IsMereProgress(record))
        return;

    if (record.type == LogType::ReadName || held_[*host].size() == kMaxHeldRecords)
        ScriptFlushPending(*host);
    held_[*host].push_back(std::move(record));
}

void ScriptLog::ScriptFlushPending(size_t host) {
    for (const LogRecord& record : held_[host])
        ScriptLogLine(record);
    held_[host].clear();
}

void ScriptLog::ScriptAddLogLine(std::string_view line, bool routine) {
    if (!routine || lines_.size() < kMaxRoutineLines)
        lines_.emplace_back(line);
    if (listBox_)
        ZWLListBox(script_.scriptWindow, *listBox_).Insert(line);
}

void ScriptLog::ScriptLogLine(const LogRecord& record) {
    if (script_.observer && std::exchange(script_.logTreePending, false)) {
        for (const std::string& earlier : lines_) {
            if (const auto parsed = LogRecordParse(earlier))
                script_.observer->OnReplayed(*parsed, earlier);
        }
    }

    const std::string padded = LogRecordFormat(record);
    const std::string_view line(padded.data(), padded.find_last_not_of(" \r\n") + 1);
    ScriptAddLogLine(line, record.slotId != 0 && record.error == QovResult::Ok);
    if (script_.observer)
        script_.observer->OnLogged(record, line);
}

}  // namespace qov
