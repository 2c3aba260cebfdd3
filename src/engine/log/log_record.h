// One logged event, and its line in the transfer log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/log_type.h"
#include "engine/log/result.h"

namespace qov {

struct LogRecord {
    uint32_t slotId = 0;  // 0 when no host is concerned
    LogType type = LogType::Unknown;
    QovResult error = QovResult::Ok;
    uint32_t exError = 0;  // a system error, a transport status or a byte count
    std::string text;
};

// Every line has this size, its CR LF included.
constexpr size_t kLogLineSize = 205;

// The line keeps 160 characters of the text, with blanks for control characters.
std::string LogRecordFormat(const LogRecord& record, std::string_view dateText, std::string_view timeText);

// The same, stamped with the present date and time.
std::string LogRecordFormat(const LogRecord& record);

// Nothing for a line without a known tag.
std::optional<LogRecord> LogRecordParse(std::string_view line);

// The record's type and error in words.
std::string LogRecordReport(const LogRecord& record);

// Held while the transfer log file is written or read. Use it with std::scoped_lock.
class Mutex;
Mutex& LogFileLock();

}  // namespace qov
