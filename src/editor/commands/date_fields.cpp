#include "editor/commands/date_fields.h"

#include "common/basics/strings.h"
#include "editor/resource_ids.h"
#include "engine/util/locale.h"
#include "engine/util/text.h"

namespace qov {
namespace {

// In pixels at the normal size of the dialog font, where four dialog units are six pixels.
constexpr int kYearToEnd = 75;
constexpr int kMonthToFront = -33;
constexpr int kDayToMiddle = -30;
constexpr int kDayToFront = -65;

void MoveSideways(const Dialog& dialog, int id, int pixels) {
    constexpr int kNormalBaseUnit = 6;
    RECT baseUnit{.right = 4};
    MapDialogRect(dialog.Window(), &baseUnit);

    ZWLRect rect = ZWLGetItemRect(dialog.Window(), id);
    rect.x += MulDiv(pixels, baseUnit.right, kNormalBaseUnit);
    ZWLSetItemRect(dialog.Window(), id, rect);
}

void TabAfter(const Dialog& dialog, int id, int previous) {
    SetWindowPos(dialog.Item(id), dialog.Item(previous), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void ArrangeDateFields(const Dialog& dialog, const DateFields& fields) {
    // With its margins the field would scroll as the fourth digit is typed.
    ZWLSendItemMessage(dialog.Window(), fields.year, EM_SETMARGINS, EC_RIGHTMARGIN, 0);
    switch (UserDateOrder()) {
    case DateOrder::YearMonthDay: return;
    case DateOrder::MonthDayYear:
        MoveSideways(dialog, fields.month, kMonthToFront);
        MoveSideways(dialog, fields.day, kDayToMiddle);
        TabAfter(dialog, fields.year, fields.day);
        dialog.SetText(IDC_DATE_ORDER, "  MM  -  DD  -  YYYY ");
        break;
    case DateOrder::DayMonthYear:
        MoveSideways(dialog, fields.day, kDayToFront);
        TabAfter(dialog, fields.month, fields.day);
        TabAfter(dialog, fields.year, fields.month);
        dialog.SetText(IDC_DATE_ORDER, "  DD  -  MM  -  YYYY ");
        break;
    }
    MoveSideways(dialog, fields.year, kYearToEnd);
}

void ShowDate(const Dialog& dialog, const DateFields& fields, const ScriptDate& date) {
    dialog.SetText(fields.year, Format("%.4u", date.year));
    dialog.SetText(fields.month, Format("%.2u", date.month));
    dialog.SetText(fields.day, Format("%.2u", date.day));
}

ScriptDate ReadDate(const Dialog& dialog, const DateFields& fields) {
    return {.year = LeadingNumber(dialog.Text(fields.year)),
            .month = LeadingNumber(dialog.Text(fields.month)),
            .day = LeadingNumber(dialog.Text(fields.day))};
}

}  // namespace qov
