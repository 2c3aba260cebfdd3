#include <gtest/gtest.h>

#include "common/basics/strings.h"
#include "script/language/cmd_parser.h"
#include "script/runtime/wait_deadline.h"

namespace qov {
namespace {

using namespace std::chrono;

std::string Deadline(const char* now, const char* statement) {
    int y = 0, m = 0, d = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(now, "%d-%d-%d %d:%d:%d", &y, &m, &d, &hour, &minute, &second);
    const auto line = ScriptParseStatement(statement);
    EXPECT_TRUE(line) << statement;
    const auto deadline =
        WaitDeadline(*line, local_days(year(y) / m / d) + hours(hour) + minutes(minute) + seconds(second));
    if (!deadline)
        return "refused";

    const year_month_day date(floor<days>(*deadline));
    const auto time = static_cast<int>((*deadline - floor<days>(*deadline)).count());
    return Format("%d-%02u-%02u %02d:%02d:%02d", int(date.year()), unsigned(date.month()), unsigned(date.day()),
                  time / 3600, time / 60 % 60, time % 60);
}

TEST(ScriptLanguage, WaitEndsAtTheNextTimeThatItNames) {
    const char* const wednesday = "2024-02-28 23:00:00";
    const struct {
        const char* now;
        const char* statement;
        const char* deadline;
    } cases[] = {
        {wednesday, "WAIT 00:00:05 /Delay", "2024-02-28 23:00:05"},
        {wednesday, "WAIT 23:59:59 /Mode=Delay", "2024-02-29 22:59:59"},
        {wednesday, "WAIT 23:00:01", "2024-02-28 23:00:01"},
        {wednesday, "WAIT 23:00:00 /Mode=Repeate", "2024-02-29 23:00:00"},
        {wednesday, "WAIT 00:00:00 /Mode=Until /Delay", "2024-02-29 00:00:00"},
        {wednesday, "WAIT 12:00:00 24-12-2099", "2099-12-24 12:00:00"},
        {wednesday, "WAIT 12:00:00 2024-02-28", "refused"},
        {wednesday, "WAIT 12:00:00 2025-02-29", "refused"},
        {wednesday, "WAIT 12:00:00 2099-12-24 /Mode=Delay", "refused"},
        {wednesday, "WAIT 24:00:00", "refused"},
        {wednesday, "WAIT 12:00:00 /Mode=WeekDay /Days=\"6, 7\"", "2024-03-02 12:00:00"},
        {wednesday, "WAIT 12:00:00 /Mode=WeekDay /Days=3", "2024-03-06 12:00:00"},
        {wednesday, "WAIT 12:00:00 /Mode=WeekDay /Days=\"0,8,99,x\"", "refused"},
        {wednesday, "WAIT 12:00:00 /Mode=WeekDay", "refused"},
        {wednesday, "WAIT 12:00:00 /Mode=MonthDate /Days=29", "2024-02-29 12:00:00"},
        {"2023-02-28 23:00:00", "WAIT 12:00:00 /Mode=MonthDate /Days=29", "2023-03-29 12:00:00"},
        {"2024-01-31 13:00:00", "WAIT 12:00:00 /Mode=MonthDate /Days=31", "2024-03-31 12:00:00"},
        {wednesday, "WAIT 12:00:00 /Mode=MonthDate /Days=32", "refused"},
        {wednesday, "WAIT 12:00:00 /Mode=MonthDay /Days=\"8,33\"", "2024-03-11 12:00:00"},
        {wednesday, "WAIT 12:00:00 /Mode=MonthDay /Days=32", "2024-02-29 12:00:00"},
        {wednesday, "WAIT 12:00:00 /Mode=MonthDay /Days=25", "2024-03-28 12:00:00"},
        {"2024-02-01 00:00:00", "WAIT 12:00:00 /Mode=MonthDay /Days=33", "2024-02-23 12:00:00"},
        {wednesday, "WAIT 12:00:00 /Mode=MonthDay /Days=\"10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,1\"",
         "2024-03-04 12:00:00"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Deadline(test.now, test.statement), test.deadline) << test.statement;
}

}  // namespace
}  // namespace qov
