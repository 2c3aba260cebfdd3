// The three edit controls that hold a date, in the order in which the user writes dates.
#pragma once

#include "editor/statements/date_time.h"
#include "zwl/dialog.h"

namespace qov {

struct DateFields {
    int year;
    int month;
    int day;
};

// Moves the fields from the template's year-month-day order, and labels them.
void ArrangeDateFields(const Dialog& dialog, const DateFields& fields);
void ShowDate(const Dialog& dialog, const DateFields& fields, const ScriptDate& date);
ScriptDate ReadDate(const Dialog& dialog, const DateFields& fields);

}  // namespace qov
