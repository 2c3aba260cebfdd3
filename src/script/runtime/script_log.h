// The one way that every record of a run takes: into the statistics, to the observer, and into the log's lines.
#pragma once

#include <deque>

#include "engine/wire/job_messages.h"
#include "script/runtime/script_context.h"

namespace qov {

// The index of the host with this session, if the script still has one.
std::optional<size_t> ScriptFindHost(const ScriptContext& script, uint32_t sessionId);

// A transfer statement with "Guest:" or "Host:" before each of its first two quoted paths.
std::string ScriptRecordSides(std::string_view statement, JobFlags transferFlags, ScriptFlags callerFlags);

class ScriptLog {
public:
    explicit ScriptLog(ScriptContext& script) : script_(script) {}

    // A record of the script's own.
    void ScriptLogRecord(const LogRecord& record);

    // A job's report. The two jobs of a SYNC run at once, so the reports about one file are held back and logged
    // together. One from a session that the script does not have is dropped.
    void ScriptLogRecord(StatusMsg report);

    // From now on every line also goes into this list box of the script's window.
    void ShowIn(int listBox) { listBox_ = listBox; }

    // Without their trailing blanks and CR LF.
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    void ScriptFlushPending(size_t host);
    void ScriptAddLogLine(std::string_view line, bool routine);
    void ScriptLogLine(const LogRecord& record);

    ScriptContext& script_;
    std::array<std::vector<LogRecord>, kMaxScriptHosts> held_;
    std::deque<std::string> lines_;
    std::optional<int> listBox_;
};

}  // namespace qov
