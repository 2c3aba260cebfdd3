// The wall clock by which scripts wait.
#pragma once

#include <rurov.h>

#include "script/runtime/wait_deadline.h"

namespace qov {

inline LocalTime LocalNow() {
    using namespace std::chrono;
    PxrDate before, date;
    PxrTime time;
    // Midnight may fall between the readings.
    do {
        PxrGetDate(&before);
        PxrGetTime(&time);
        PxrGetDate(&date);
    } while (before.day != date.day);
    return local_days(year(date.year) / date.month / date.day) + hours(time.hour) + minutes(time.minute) +
           seconds(time.second);
}

}  // namespace qov
