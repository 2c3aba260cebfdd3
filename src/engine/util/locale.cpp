#include "engine/util/locale.h"

#include <windows.h>

#include "common/basics/fixed_text.h"

namespace qov {
namespace {

std::string LocaleText(LCTYPE what) {
    char text[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, what, text, sizeof text);
    return std::string(FieldText(text));
}

}  // namespace

std::string QovLocaleOrderInfo(LocaleOrder which) {
    return LocaleText(which == LocaleOrder::Date ? LOCALE_IDATE : LOCALE_ITIME);
}

DateOrder UserDateOrder() {
    switch (QovLocaleOrderInfo(LocaleOrder::Date)[0]) {
    case '0': return DateOrder::MonthDayYear;
    case '1': return DateOrder::DayMonthYear;
    default: return DateOrder::YearMonthDay;
    }
}

char UserDecimalSeparator() {
    const std::string separator = LocaleText(LOCALE_SDECIMAL);
    return separator.empty() ? ',' : separator.front();
}

std::string QovNumAddThousandSep(std::string_view digits) {
    constexpr size_t kGroup = 3;
    static const std::string separator = LocaleText(LOCALE_STHOUSAND);
    std::string text(digits);
    for (size_t end = digits.size(); end > kGroup; end -= kGroup)
        text.insert(end - kGroup, separator);
    return text;
}

SizeText QovSizeToText(uint64_t size) {
    constexpr uint64_t kStep = 1024;
    constexpr const char* kUnits[] = {" bytes", "KB", "MB", "GB"};

    size_t unit = 0;
    uint64_t scaled = size;
    for (; scaled >= kStep && unit + 1 < std::size(kUnits); ++unit)
        scaled /= kStep;
    return {.digits = QovNumAddThousandSep(std::to_string(size)),
            .brief = QovNumAddThousandSep(std::to_string(scaled)) + kUnits[unit]};
}

}  // namespace qov
