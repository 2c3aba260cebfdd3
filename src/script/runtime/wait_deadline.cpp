#include "script/runtime/wait_deadline.h"

#include <bitset>
#include <charconv>

#include "engine/util/date_time.h"
#include "engine/util/text.h"
#include "script/language/grammar.h"

namespace qov {
namespace {

using namespace std::chrono;

constexpr size_t kMaxTimeLength = 19;
constexpr unsigned kDaysPerWeek = 7;

// MonthDay counts Monday to Sunday through four weeks, and then once more for the month's final seven days.
constexpr unsigned kDaysInFourWeeks = 28;
using DayMarks = std::bitset<kDaysInFourWeeks + kDaysPerWeek + 1>;

// Every day that can be marked comes round within this time.
constexpr days kSearchRange{366};

DayMarks ParseDays(std::string_view list) {
    DayMarks marks;
    while (!list.empty()) {
        const size_t length = std::min(list.find(','), list.size());
        const std::string_view item = QovStrTrim(list.substr(0, length));
        size_t number = 0;
        std::from_chars(item.data(), item.data() + item.size(), number);
        if (number < marks.size())
            marks.set(number);
        list.remove_prefix(std::min(length + 1, list.size()));
    }
    return marks;
}

bool IsDue(WaitMode mode, const DayMarks& marks, local_days day) {
    const year_month_day date(day);
    const auto dayOfMonth = static_cast<unsigned>(date.day());
    const unsigned dayOfWeek = weekday(day).iso_encoding();
    switch (mode) {
    case WaitMode::WeekDay: return marks[dayOfWeek];
    case WaitMode::MonthDate: return marks[dayOfMonth];
    case WaitMode::MonthDay: {
        const bool isLast = year_month_day(day + weeks(1)).month() != date.month();
        const unsigned weekStart = (dayOfMonth - 1) / kDaysPerWeek * kDaysPerWeek;
        return marks[weekStart + dayOfWeek] || (isLast && marks[kDaysInFourWeeks + dayOfWeek]);
    }
    default: return true;
    }
}

std::optional<LocalTime> NextOccurrence(WaitMode mode, const DayMarks& marks, seconds time, LocalTime now) {
    const local_days today = floor<days>(now);
    for (local_days day = today; day < today + kSearchRange; day += days(1)) {
        if (day + time > now && IsDue(mode, marks, day))
            return day + time;
    }
    return std::nullopt;
}

std::optional<LocalTime> OnDate(std::string_view text, seconds time, LocalTime now) {
    const auto date = QovDateParse(text, kEarliestWaitYear);
    if (!date)
        return std::nullopt;
    const LocalTime deadline = local_days(year(date->year) / date->month / date->day) + time;
    return deadline > now ? std::optional(deadline) : std::nullopt;
}

}  // namespace

std::optional<LocalTime> WaitDeadline(const CmdLine& line, LocalTime now) {
    const auto parsed = QovTimeParse(*CmdLineGetString(line, SP_Time, kMaxTimeLength));
    if (!parsed)
        return std::nullopt;
    const seconds time = hours(parsed->hour) + minutes(parsed->minute) + seconds(parsed->second);

    const WaitMode implied = CmdLineGetBool(line, SP_Delay).ValueOr(false) ? WaitMode::Delay : WaitMode::Until;
    const WaitMode mode = CmdLineGetKeyword<WaitMode>(line, SP_WaitMode).ValueOr(implied);
    if (const auto date = CmdLineGetString(line, SP_Date))
        return mode == WaitMode::Until ? OnDate(*date, time, now) : std::nullopt;
    if (mode == WaitMode::Delay)
        return now + time;
    return NextOccurrence(mode, ParseDays(*CmdLineGetString(line, SP_Days)), time, now);
}

}  // namespace qov
