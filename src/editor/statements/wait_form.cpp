#include "editor/statements/wait_form.h"

#include <algorithm>

#include "editor/statements/statement_text.h"
#include "engine/util/text.h"

namespace qov {
namespace {

struct KindInfo {
    const char* mode;
    size_t dayCount;
};

const KindInfo& InfoOf(WaitKind kind) {
    static constexpr KindInfo kKinds[] = {
        {"Delay", 0},
        {"Until", 0},
        {"Repeat", 0},
        {"WeekDay", kWeekDays},
        {"MonthDay", kMonthWeekDays},
        {"MonthDate", kMonthDates},
    };
    return kKinds[static_cast<size_t>(kind)];
}

WaitKind KindOf(const CmdLine& statement) {
    const auto mode = CmdLineGetKeyword<WaitMode>(statement, SP_WaitMode);
    if (!mode) {
        if (IsYes(statement, SP_Delay))
            return WaitKind::Delay;
        return TextOf(statement, SP_Date).empty() ? WaitKind::Daily : WaitKind::Until;
    }
    switch (*mode) {
    case WaitMode::Delay: return WaitKind::Delay;
    case WaitMode::Until: return WaitKind::Until;
    case WaitMode::WeekDay: return WaitKind::WeekDay;
    case WaitMode::MonthDay: return WaitKind::MonthDay;
    case WaitMode::MonthDate: return WaitKind::MonthDate;
    default: return WaitKind::Daily;
    }
}

WaitDays ParseDays(std::string_view list, size_t dayCount) {
    WaitDays days;
    while (!list.empty()) {
        if (const uint32_t day = LeadingNumber(list); day >= 1 && day <= dayCount)
            days.set(day - 1);
        list.remove_prefix(std::min(list.find(','), list.size() - 1) + 1);
    }
    return days;
}

std::string DaysText(const WaitForm& form) {
    std::string list;
    for (size_t day = 1; day <= WaitDayCount(form.kind); ++day) {
        if (form.days[day - 1])
            list += (list.empty() ? "" : ",") + std::to_string(day);
    }
    return list;
}

bool HasDate(const WaitForm& form) {
    return form.kind == WaitKind::Until && form.date != ScriptDate{};
}

}  // namespace

size_t WaitDayCount(WaitKind kind) {
    return InfoOf(kind).dayCount;
}

WaitForm ReadWaitForm(const CmdLine& statement) {
    const WaitKind kind = KindOf(statement);
    return {.kind = kind,
            .time = ScriptTimeSplit(TextOf(statement, SP_Time)),
            .date = ScriptDateSplit(TextOf(statement, SP_Date)),
            .days = ParseDays(TextOf(statement, SP_Days), WaitDayCount(kind))};
}

const char* WaitFormProblem(const WaitForm& form) {
    if (ScriptTimeInvalid(form.time))
        return "Invalid time";
    if (HasDate(form) && ScriptDateInvalid(form.date, kEarliestWaitYear))
        return "Invalid date";
    if (WaitDayCount(form.kind) != 0 && DaysText(form).empty())
        return "Please select days.";
    return nullptr;
}

std::string BuildWaitStatement(const WaitForm& form) {
    std::string statement = std::string("WAIT /Mode=") + InfoOf(form.kind).mode;
    if (WaitDayCount(form.kind) != 0)
        statement += " /Days=" + Quoted(DaysText(form));
    statement += ' ' + ScriptTimeText(form.time);
    if (HasDate(form))
        statement += ' ' + ScriptDateText(form.date);
    return statement;
}

}  // namespace qov
