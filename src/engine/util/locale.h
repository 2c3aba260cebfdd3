// Numbers and dates as the user's regional settings write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/date_time.h"

namespace qov {

enum class LocaleOrder { Date, Time };

// The user's LOCALE_IDATE or LOCALE_ITIME.
std::string QovLocaleOrderInfo(LocaleOrder which);

DateOrder UserDateOrder();

inline std::string QovDateToText(const QovDateTime& time) {
    return QovDateToText(time, UserDateOrder());
}

inline std::string QovDateTextReorder(std::string_view text) {
    return QovDateTextReorder(text, UserDateOrder());
}

// A comma when it cannot be read.
char UserDecimalSeparator();

std::string QovNumAddThousandSep(std::string_view digits);

struct SizeText {
    std::string digits;  // "5,368,709,120"
    std::string brief;   // "1,023 bytes", "1KB", "5GB"
};

SizeText QovSizeToText(uint64_t size);

}  // namespace qov
