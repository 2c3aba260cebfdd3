#include "engine/log/log_record.h"

#include <algorithm>
#include <charconv>

#include "common/basics/strings.h"
#include "engine/util/text.h"

namespace qov {
namespace {

// A comma follows every column but the last.
struct Column {
    size_t start;
    size_t width;
};

constexpr Column kDate{0, 8};
constexpr Column kTime{9, 5};
constexpr Column kError{15, 5};
constexpr Column kExError{21, 10};
constexpr Column kTag{32, 10};
constexpr Column kText{43, 160};

void PutText(std::string& line, Column column, std::string_view text) {
    text = text.substr(0, column.width);
    const auto isControl = [](char c) { return static_cast<uint8_t>(c) < ' ' || c == '\x7F'; };
    std::replace_copy_if(text.begin(), text.end(), &line[column.start], isControl, ' ');
}

void PutNumber(std::string& line, Column column, uint32_t number) {
    PutText(line, column, Format("%*u", static_cast<int>(column.width), number));
}

std::string_view TextOf(std::string_view line, Column column) {
    return line.substr(std::min(column.start, line.size()), column.width);
}

uint32_t NumberOf(std::string_view line, Column column) {
    const std::string_view digits = QovStrTrim(TextOf(line, column));
    uint32_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

}  // namespace

std::string LogRecordFormat(const LogRecord& record, std::string_view dateText, std::string_view timeText) {
    std::string line(kText.start + kText.width, ' ');
    for (const Column column : {kDate, kTime, kError, kExError, kTag})
        line[column.start + column.width] = ',';
    PutText(line, kDate, dateText);
    PutText(line, kTime, timeText);
    PutNumber(line, kError, ToCode(record.error));
    PutNumber(line, kExError, record.exError);
    PutText(line, kTag, LogTypeFind(record.type).tag);
    PutText(line, kText, record.text);
    return line + "\r\n";
}

std::optional<LogRecord> LogRecordParse(std::string_view line) {
    const LogType type = LogTypeFindTag(TextOf(line, kTag)).type;
    if (type == LogType::Unknown)
        return std::nullopt;
    const std::string_view text = TextOf(line, kText);
    return LogRecord{.type = type,
                     .error = static_cast<QovResult>(NumberOf(line, kError)),
                     .exError = NumberOf(line, kExError),
                     .text = std::string(text.substr(0, text.find_last_not_of(" \r\n") + 1))};
}

std::string LogRecordReport(const LogRecord& record) {
    return Format("Action : %s. Error : %s. Error code : %u. Extended error code : %u.", LogTypeFind(record.type).text,
                  QovErrorFind(record.error).text, ToCode(record.error), record.exError);
}

}  // namespace qov
