#include "filemanager/dialogs/item_text.h"

#include <algorithm>

#include "common/basics/strings.h"
#include "engine/files/file_time.h"
#include "engine/util/locale.h"
#include "zwl/items.h"

namespace qov {

std::string DottedName(const RowName& name) {
    // Services take the name as a pattern, in which a final dot only matches names that have no dot at all.
    const bool takesDot = !name.IsFolder() && name.Full().find('.') == std::string::npos;
    return takesDot ? name.base + '.' : name.Full();
}

std::string FileSizeText(uint64_t size) {
    const SizeText text = QovSizeToText(size);
    return text.brief + " (" + text.digits + " bytes)";
}

ScaledSize ScaleSize(uint64_t size, char decimalSeparator) {
    constexpr float kStep = 1024;
    float value = static_cast<float>(size);
    if (value < kStep)
        return {};

    ScaledSize scaled;
    for (const char* unit : {"KB", "MB", "GB", "TB"}) {
        value /= kStep;
        scaled = {Format("%.2f", static_cast<double>(value)), unit};
        if (value < kStep)
            break;
    }
    std::ranges::replace(scaled.number, '.', decimalSeparator);
    return scaled;
}

std::string FileDateText(const QovDateTime& local, WithTime withTime, DateOrder order) {
    std::string text = order == DateOrder::MonthDayYear ? Format("%.2d-%.2d-%.4d", local.month, local.day, local.year)
                       : order == DateOrder::DayMonthYear
                           ? Format("%.2d-%.2d-%.4d", local.day, local.month, local.year)
                           : Format("%.4d-%.2d-%.2d", local.year, local.month, local.day);
    if (withTime == WithTime::Yes)
        text += Format("  %.2d:%.2d", local.hour, local.minute);
    return text;
}

void ShowFileDates(HWND dialog, DateControls controls, const FileDates& dates) {
    const auto show = [&](int id, const QovDateTime& utc, WithTime withTime) {
        ZWLSetText(dialog, id, FileDateText(KJDateUtcToLocal(utc), withTime, UserDateOrder()));
    };
    show(controls.created, dates.creation, WithTime::No);
    show(controls.modified, dates.write, WithTime::Yes);
    show(controls.accessed, dates.access, WithTime::No);
}

}  // namespace qov
