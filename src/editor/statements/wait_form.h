// What the WAIT dialog shows, and the statement that it stands for.
#pragma once

#include <bitset>
#include <string>

#include "editor/statements/date_time.h"
#include "script/language/cmd_line.h"

namespace qov {

// In the order of the dialog's rows.
enum class WaitKind { Delay, Until, Daily, WeekDay, MonthDay, MonthDate };

inline constexpr size_t kWeekDays = 7;
inline constexpr size_t kMonthWeekDays = 35;  // the first four weeks and the last
inline constexpr size_t kMonthDates = 31;

// Bit 0 is the statement's day 1.
using WaitDays = std::bitset<kMonthWeekDays>;

struct WaitForm {
    WaitKind kind = WaitKind::Until;
    ScriptTime time;
    ScriptDate date;  // all zero: the next time the clock shows `time`
    WaitDays days;

    bool operator==(const WaitForm&) const = default;
};

// How many days there are to choose from; 0 for a kind that takes none.
size_t WaitDayCount(WaitKind kind);

WaitForm ReadWaitForm(const CmdLine& statement);

// What to tell the user when the form is no statement, else null.
const char* WaitFormProblem(const WaitForm& form);
std::string BuildWaitStatement(const WaitForm& form);

}  // namespace qov
