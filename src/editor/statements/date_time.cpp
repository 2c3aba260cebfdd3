#include "editor/statements/date_time.h"

#include <array>

#include "common/basics/strings.h"
#include "engine/util/date_time.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr uint32_t kHighestDayShown = 32;
constexpr uint32_t kHalfDayHours = kHoursPerDay / 2;
constexpr uint32_t kEarliestYear = 1900;

std::array<uint32_t, 3> FirstThreeNumbers(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789";
    std::array<uint32_t, 3> numbers{};
    for (uint32_t& number : numbers) {
        text.remove_prefix(std::min(text.find_first_of(kDigits), text.size()));
        number = LeadingNumber(text);
        text.remove_prefix(std::min(text.find_first_not_of(kDigits), text.size()));
    }
    return numbers;
}

}  // namespace

ScriptDate ScriptDateSplit(std::string_view text) {
    if (const auto parsed = QovDateParse(text, kEarliestYear))
        return {parsed->year, parsed->month, parsed->day};
    const auto [year, month, day] = FirstThreeNumbers(text);
    return {year, month > kMonthsPerYear ? 0 : month, day > kHighestDayShown ? 0 : day};
}

bool ScriptDateInvalid(const ScriptDate& date, uint32_t minYear) {
    return QovDateInvalid(date.day, date.month, date.year, minYear);
}

std::string ScriptDateText(const ScriptDate& date) {
    return Format("%.2u-%.2u-%.2u", date.year, date.month, date.day);
}

ScriptTime ScriptTimeSplit(std::string_view text) {
    const auto [hours, minutes, seconds] = FirstThreeNumbers(text);
    return {hours, minutes, seconds};
}

bool ScriptTimeInvalid(const ScriptTime& time) {
    return TimeInvalid(time.hours, time.minutes, time.seconds);
}

std::string ScriptTimeText(const ScriptTime& time) {
    return Format("%.2u:%.2u:%.2u", time.hours, time.minutes, time.seconds);
}

ClockHour ToClockHour(uint32_t hourOfDay) {
    if (hourOfDay >= kHoursPerDay)
        return {hourOfDay, false};
    const uint32_t hour = hourOfDay % kHalfDayHours;
    return {hour == 0 ? kHalfDayHours : hour, hourOfDay >= kHalfDayHours};
}

uint32_t FromClockHour(ClockHour shown) {
    if (shown.hour > kHalfDayHours)
        return shown.hour;
    return shown.hour % kHalfDayHours + (shown.pm ? kHalfDayHours : 0);
}

}  // namespace qov
