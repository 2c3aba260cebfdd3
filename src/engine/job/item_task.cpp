#include "engine/job/item_task.h"

#include <tuple>

#include "engine/files/name_rules.h"

namespace qov {

QovResult JobState::Exclusion(const KJFileEntry& file) const {
    if (file.attributes.hasAny({FileAttribute::Hidden, FileAttribute::System}) && !flags.has(JobFlag::IncludeHidden))
        return QovResult::SkippedAttribute;
    const auto day = [](const QovDateTime& time) { return std::tuple(time.year, time.month, time.day); };
    return dateFilter.year != 0 && day(file.dates.write) <= day(dateFilter) ? QovResult::SkippedDate : QovResult::Ok;
}

DWORD SourceItem::CheckNames() const {
    if (target.size() >= kNameFieldSize)
        return ERROR_FILENAME_EXCED_RANGE;
    if (misread)
        return ERROR_INVALID_NAME;
    return entry.name.empty() ? ERROR_SUCCESS : CheckReachable(folder, entry.name);
}

}  // namespace qov
