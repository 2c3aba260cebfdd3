#include "engine/job/target_rules.h"

#include <array>
#include <cstdlib>

#include "engine/files/file_time.h"
#include "engine/files/name_rules.h"
#include "engine/files/names.h"
#include "engine/files/search.h"
#include "engine/job/incoming_file.h"
#include "engine/util/path.h"

namespace qov {
namespace {

struct AttributeRule {
    FileAttribute attribute;
    JobFlag skip;
    JobFlag overwrite;
    QovResult question;
};

constexpr std::array<AttributeRule, 3> kAttributeRules = {{
    {FileAttribute::ReadOnly, JobFlag::SkipReadOnly, JobFlag::OverwriteReadOnly, QovResult::ReadOnlyFile},
    {FileAttribute::Hidden, JobFlag::SkipHidden, JobFlag::OverwriteHidden, QovResult::HiddenFile},
    {FileAttribute::System, JobFlag::SkipSystem, JobFlag::OverwriteSystem, QovResult::SystemFile},
}};

// Ok when the incoming file is the newer one.
QovResult CompareTimes(const FileBeginMsg& incoming, const KJFileEntry& existing, uint32_t tolerance) {
    const QovDateTime& theirs = incoming.dates.write;
    const QovDateTime& ours = existing.dates.write;
    const bool sameDay = theirs.year == ours.year && theirs.month == ours.month && theirs.day == ours.day;
    if (sameDay && std::abs(int64_t{QovHmsToSeconds(theirs)} - QovHmsToSeconds(ours)) <= tolerance) {
        const bool alike = incoming.size == existing.size && incoming.attributes == existing.attributes;
        return alike ? QovResult::SkippedTimestamp : QovResult::AttributesDiffer;
    }
    return KJDateCompare(theirs, ours) || theirs == kPartialDate ? QovResult::SkippedTimestamp : QovResult::Ok;
}

DWORD CheckReadable(std::string_view folder, UserContext context) {
    const DWORD error = CheckFolderEmpty(folder, context);
    return error == ERROR_DIR_NOT_EMPTY ? ERROR_SUCCESS : error;
}

// Whether the nearest folder that exists, from this one upwards, can be read.
DWORD CheckNearestReadable(std::string_view folder, UserContext context) {
    for (;;) {
        const DWORD error = CheckReadable(folder, context);
        if (!error)
            return ERROR_SUCCESS;
        const std::string_view name = WithoutBackslash(folder);
        if (KJFileEntry entry; KJFileLookUp(std::string(name), entry, context) == ERROR_SUCCESS)
            return entry.IsFolder() ? error : ERROR_SUCCESS;
        const std::string_view parent = QovPathSplitFile(name).folder;
        if (!IsNotFound(error) || parent.size() == folder.size())
            return error;
        folder = parent;
    }
}

}  // namespace

QovResult JudgeExistingTarget(const FileBeginMsg& incoming, const KJFileEntry& existing, uint32_t tolerance) {
    const JobFlags flags = incoming.flags;
    // What a broken transfer left is never skipped: the next run would report success for half a file.
    const bool unfinished = existing.dates.write == kPartialDate && incoming.dates.write != kPartialDate;
    if (flags.has(JobFlag::CompareTimes) && !unfinished) {
        if (const QovResult verdict = CompareTimes(incoming, existing, tolerance); verdict != QovResult::Ok)
            return verdict;
    }
    if (flags.has(JobFlag::SkipExisting))
        return unfinished ? QovResult::Ok : QovResult::SkippingFile;
    for (const AttributeRule& rule : kAttributeRules) {
        if (existing.attributes.has(rule.attribute) && flags.has(rule.skip))
            return QovResult::SkippingFile;
    }
    if (!flags.has(JobFlag::OverwriteExisting))
        return QovResult::FileExists;
    for (const AttributeRule& rule : kAttributeRules) {
        if (existing.attributes.has(rule.attribute) && !flags.has(rule.overwrite))
            return rule.question;
    }
    return QovResult::Ok;
}

JobOutcome TestExistence(const std::string& path, UserContext context) {
    const PathParts parts = QovPathSplitFile(path);
    KJFileEntry entry;
    DWORD error = parts.file.empty() ? CheckReadable(path, context) : KJFileLookUp(path, entry, context);
    if (!error)
        return {QovResult::FileExists};
    if (parts.file.empty() || IsNotFound(error))
        error = CheckNearestReadable(parts.folder, context);
    return error ? FTErrorStatus(error) : JobOutcome{QovResult::FileNotFound};
}

}  // namespace qov
