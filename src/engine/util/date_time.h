// The date-time record, and reading and writing it as text in ways that do not depend on the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qov {

constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kHoursPerDay = 24;
constexpr uint32_t kMonthsPerYear = 12;

// The times of files are UTC.
struct QovDateTime {
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;
    uint8_t minute = 0;
    uint8_t hour = 0;
    uint8_t reserved = 0;
    uint8_t second = 0;

    friend bool operator==(const QovDateTime&, const QovDateTime&) = default;
};
static_assert(sizeof(QovDateTime) == 8);

template <class Io>
void Marshal(Io& io, QovDateTime& m) {
    io(m.day, m.month, m.year, m.minute, m.hour, m.reserved, m.second);
}

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// Seconds since 1970.
int64_t QovTime();

// `month` is 1 to 12.
unsigned QovDaysInMonth(unsigned month, unsigned year);

// Whether there is no such day between the start of minYear and the end of 2200.
bool QovDateInvalid(unsigned day, unsigned month, unsigned year, unsigned minYear);

// Minutes and seconds may be 60.
bool TimeInvalid(unsigned hour, unsigned minute, unsigned second);

// "year-month-day" when the last number is below 32, else "day-month-year". The time is left zero.
std::optional<QovDateTime> QovDateParse(std::string_view text, unsigned minYear);

// "hours:minutes:seconds". The date is left zero.
std::optional<QovDateTime> QovTimeParse(std::string_view text);

// "mm:ss", or "hh:mm:ss" from one hour on.
std::string QovSecondsToText(uint32_t seconds);

// The date with dashes, a blank, hours and minutes. UserDateOrder() gives the order to show.
std::string QovDateToText(const QovDateTime& time, DateOrder order);

// A text of QovDateToText in year-month-day order, so that it sorts as text.
std::string QovDateTextReorder(std::string_view text, DateOrder order);

}  // namespace qov
