// The dates and times of WAIT and of "newer than", between a statement's text and a dialog's fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qov {

struct ScriptDate {
    uint32_t year = 0;
    uint32_t month = 0;
    uint32_t day = 0;

    bool operator==(const ScriptDate&) const = default;
};

struct ScriptTime {
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;

    bool operator==(const ScriptTime&) const = default;
};

// A date that a script accepts is read as the script reads it. Any other text is taken as year, month and day, so that
// the user can correct it.
ScriptDate ScriptDateSplit(std::string_view text);
bool ScriptDateInvalid(const ScriptDate& date, uint32_t minYear);
std::string ScriptDateText(const ScriptDate& date);

ScriptTime ScriptTimeSplit(std::string_view text);
bool ScriptTimeInvalid(const ScriptTime& time);
std::string ScriptTimeText(const ScriptTime& time);

// An hour on a 12-hour clock: midnight is 12 AM and noon 12 PM.
struct ClockHour {
    uint32_t hour = 0;
    bool pm = false;

    bool operator==(const ClockHour&) const = default;
};

ClockHour ToClockHour(uint32_t hourOfDay);
// An hour that no 12-hour clock shows stays as it is.
uint32_t FromClockHour(ClockHour shown);

}  // namespace qov
