#include "engine/job/nesting.h"

#include <optional>
#include <string>

#include "engine/job/target_name.h"
#include "engine/util/path.h"
#include "engine/util/text.h"

namespace qov {
namespace {

std::optional<std::string> ComparableFolder(std::string_view folder) {
    const std::optional<std::string> full = FullFolder(folder);
    return full ? std::optional(QovStrUpr(*full)) : std::nullopt;
}

}  // namespace

bool TargetLiesInSource(const JobStartMsg& request) {
    const std::string expandedTarget = QovExpandEnv(request.target).value_or(request.target);
    const PathParts source = QovPathSplitFile(request.source);
    const PathParts target = QovPathSplitFile(expandedTarget);
    const std::optional<std::string> sourceFolder = ComparableFolder(source.folder);
    const std::optional<std::string> targetFolder = ComparableFolder(target.folder);
    if (!sourceFolder || !targetFolder)
        return false;

    const NameMapping names(source.file, target.file);
    if (*sourceFolder == *targetFolder)
        return QovStrCmpI(names.Apply(source.file), source.file) == 0;
    const bool deletesNothing = request.flags.has(JobFlag::Purge) && names.IsFixed();
    return request.flags.has(JobFlag::Subfolders) && !deletesNothing && targetFolder->starts_with(*sourceFolder);
}

}  // namespace qov
