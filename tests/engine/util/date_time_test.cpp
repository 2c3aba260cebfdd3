#include "engine/util/date_time.h"

#include <gtest/gtest.h>

#include "engine/util/int64.h"

namespace qov {
namespace {

TEST(DatesAndNumbers, DatesAreReadInEitherOrderAndMustExist) {
    const std::pair<const char*, std::optional<QovDateTime>> cases[] = {
        {"2012-09-21", QovDateTime{21, 9, 2012}},
        {"21-09-2012", QovDateTime{21, 9, 2012}},
        {"5-6-07", QovDateTime{7, 6, 1905}},
        {"0-1-2", QovDateTime{2, 1, 2000}},
        {"29-02-2000", QovDateTime{29, 2, 2000}},
        {"29-02-1900", {}},
        {"31-04-2012", {}},
        {"2010-13-05", {}},
        {"257-01-2012", {}},  // would be day 1 in a byte
        {"1-1-2201", {}},
        {"1-1-1899", {}},
        {"2012-09", {}},
        {"", {}},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(QovDateParse(text, 1900), date) << text;
}

TEST(DatesAndNumbers, TimesAllowSixtyButNotHour24) {
    EXPECT_EQ(QovTimeParse("12:60:59"), (QovDateTime{.minute = 60, .hour = 12, .second = 59}));
    for (const char* text : {"24:00:00", "1:61:0", "1:2:61", "12:30", "a:b:c", "-1:0:0"})
        EXPECT_FALSE(QovTimeParse(text)) << text;
    EXPECT_EQ(QovSecondsToText(3599), "59:59");
    EXPECT_EQ(QovSecondsToText(3661), "01:01:01");
}

TEST(DatesAndNumbers, EveryOrderSortsAsYearMonthDay) {
    const QovDateTime time{.day = 3, .month = 11, .year = 2012, .minute = 5, .hour = 9};
    EXPECT_EQ(QovDateToText(time, DateOrder::MonthDayYear), "11-03-2012 09:05");
    EXPECT_EQ(QovDateToText(time, DateOrder::DayMonthYear), "03-11-2012 09:05");
    for (const auto order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay})
        EXPECT_EQ(QovDateTextReorder(QovDateToText(time, order), order), "2012-11-03 09:05");
}

TEST(DatesAndNumbers, PercentagesRoundDownAndDoNotOverflow) {
    EXPECT_EQ(QovInt64Percent(3, 1), 33u);
    EXPECT_EQ(QovInt64Percent(0, 0), 100u);
    EXPECT_EQ(QovInt64Percent(1ull << 32, 1ull << 30), 25u);
    EXPECT_EQ(QovInt64Percent(1ull << 63, 1ull << 62), 50u);
}

}  // namespace
}  // namespace qov
