#include "engine/util/date_time.h"

#include <array>
#include <charconv>
#include <chrono>

#include "common/basics/strings.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr unsigned kLastYear = 2200;
constexpr unsigned kLongestMonth = 31;

// Three numbers with separators between them. Blanks may precede a number, and anything may follow the last.
std::optional<std::array<unsigned, 3>> ParseThreeNumbers(std::string_view text, char separator) {
    std::array<unsigned, 3> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0 && !text.starts_with(separator))
            return std::nullopt;
        text = QovStrTrim(text.substr(i > 0 ? 1 : 0));
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), numbers[i]);
        if (parsed.ec != std::errc())
            return std::nullopt;
        text.remove_prefix(static_cast<size_t>(parsed.ptr - text.data()));
    }
    return numbers;
}

unsigned FullYear(unsigned year) {
    return year == 0 ? 2000 : year < 100 ? 1900 + year : year;
}

}  // namespace

int64_t QovTime() {
    // Not time(), which looks up the time zone on every call under Wine. Transfers ask once for every message.
    const auto now = std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

unsigned QovDaysInMonth(unsigned month, unsigned year) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    switch (month) {
    case 2: return leap ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return kLongestMonth;
    }
}

bool QovDateInvalid(unsigned day, unsigned month, unsigned year, unsigned minYear) {
    return year < minYear || year > kLastYear || month < 1 || month > kMonthsPerYear || day < 1 ||
           day > QovDaysInMonth(month, year);
}

bool TimeInvalid(unsigned hour, unsigned minute, unsigned second) {
    constexpr unsigned kHighestMinuteOrSecond = 60;
    return hour >= kHoursPerDay || minute > kHighestMinuteOrSecond || second > kHighestMinuteOrSecond;
}

std::optional<QovDateTime> QovDateParse(std::string_view text, unsigned minYear) {
    const auto numbers = ParseThreeNumbers(text, '-');
    if (!numbers)
        return std::nullopt;
    const auto [first, month, last] = *numbers;
    const bool yearFirst = last <= kLongestMonth;
    const unsigned day = yearFirst ? last : first;
    const unsigned year = FullYear(yearFirst ? first : last);
    if (QovDateInvalid(day, month, year, minYear))
        return std::nullopt;
    return QovDateTime{
        .day = static_cast<uint8_t>(day), .month = static_cast<uint8_t>(month), .year = static_cast<uint16_t>(year)};
}

std::optional<QovDateTime> QovTimeParse(std::string_view text) {
    const auto numbers = ParseThreeNumbers(text, ':');
    if (!numbers)
        return std::nullopt;
    const auto [hour, minute, second] = *numbers;
    if (TimeInvalid(hour, minute, second))
        return std::nullopt;
    return QovDateTime{.minute = static_cast<uint8_t>(minute),
                       .hour = static_cast<uint8_t>(hour),
                       .second = static_cast<uint8_t>(second)};
}

std::string QovSecondsToText(uint32_t seconds) {
    const unsigned hours = seconds / kSecondsPerHour;
    const std::string rest =
        Format("%02u:%02u", seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute);
    return hours == 0 ? rest : Format("%02u:", hours) + rest;
}

std::string QovDateToText(const QovDateTime& time, DateOrder order) {
    const std::string clock = Format(" %02d:%02d", time.hour, time.minute);
    switch (order) {
    case DateOrder::MonthDayYear: return Format("%02d-%02d-%4d", time.month, time.day, time.year) + clock;
    case DateOrder::DayMonthYear: return Format("%02d-%02d-%4d", time.day, time.month, time.year) + clock;
    default: return Format("%04d-%02d-%02d", time.year, time.month, time.day) + clock;
    }
}

std::string QovDateTextReorder(std::string_view text, DateOrder order) {
    constexpr size_t kDateLength = std::string_view("31-12-1999").size();
    if (order == DateOrder::YearMonthDay || text.size() < kDateLength)
        return std::string(text);
    const std::string first(text.substr(0, 2));
    const std::string second(text.substr(3, 2));
    const std::string year(text.substr(6, 4));
    const std::string monthAndDay = order == DateOrder::MonthDayYear ? first + '-' + second : second + '-' + first;
    return year + '-' + monthAndDay + std::string(text.substr(kDateLength));
}

}  // namespace qov
