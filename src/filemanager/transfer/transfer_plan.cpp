#include "filemanager/transfer/transfer_plan.h"

#include <algorithm>

#include "engine/util/path.h"
#include "engine/util/text.h"
#include "filemanager/model/folder_path.h"

namespace qov {
namespace {

std::string_view MaskOf(std::string_view path) {
    const std::string_view mask = QovPathSplitFile(path).file;
    return mask.empty() ? kAllFiles : mask;
}

bool MatchesMask(const RowName& name, std::string_view mask) {
    const auto matches = [](std::string_view wanted, std::string_view part) {
        return wanted == "*" || QovStrCmpI(wanted, part) == 0;
    };
    const NameParts wanted = QovPathSplitExt(mask);
    return matches(wanted.base, name.base) && matches(wanted.extension, name.extension);
}

}  // namespace

std::optional<TransferPlan> PlanTransfer(TransferCommand command, std::string_view sourceFolder,
                                         std::string_view targetFolder, std::vector<PaneRow> rows) {
    TransferPlan plan{command, std::string(sourceFolder), std::string(targetFolder)};
    std::string lastPart;
    if (plan.IsWholeFolder()) {
        plan.folders = 1;
        lastPart = kAllFiles;
    } else {
        std::erase_if(rows, [](const PaneRow& row) { return row.name.IsParent(); });
        if (rows.empty())
            return std::nullopt;
        for (const PaneRow& row : rows)
            ++(row.name.IsFolder() ? plan.folders : plan.files);
        if (const RowName& only = rows.front().name; rows.size() == 1)
            lastPart = only.IsFolder() ? WithBackslash(only.base).append(kAllFiles) : only.Full();
        plan.entries = std::move(rows);
    }
    plan.sourcePath += lastPart;
    plan.targetPath += lastPart;
    return plan;
}

void SetTypedTarget(TransferPlan& plan, std::string_view typed) {
    plan.targetPath = typed;
    if (plan.IsSingleFile()) {
        if (QovPathSplitFile(typed).file.empty())
            plan.targetPath += QovPathSplitFile(plan.sourcePath).file;
        return;
    }

    // Taken as a file name, it would be that of every file.
    if (QovPathSplitFile(typed).file.find('*') == typed.npos)
        plan.targetPath = WithBackslash(typed).append(plan.entries.size() > 1 ? "" : kAllFiles);
    if (plan.IsWholeFolder())
        plan.sourcePath = std::string(QovPathSplitFile(plan.sourcePath).folder).append(MaskOf(plan.targetPath));
}

bool TargetsItsSource(const TransferPlan& plan) {
    const std::string_view source = QovPathSplitFile(plan.sourcePath).folder;
    const std::string_view target = QovPathSplitFile(plan.targetPath).folder;
    if (SameFolder(source, target))
        return QovStrCmpI(MaskOf(plan.sourcePath), MaskOf(plan.targetPath)) == 0;
    if (!plan.includeSubfolders)
        return false;
    if (plan.entries.size() <= 1)
        return StartsWithPath(target, source) ||
               (plan.command == TransferCommand::Sync && StartsWithPath(source, target));
    return std::ranges::any_of(plan.entries, [&](const PaneRow& row) {
        return row.name.IsFolder() && StartsWithPath(target, std::string(source) + row.name.base + '\\');
    });
}

std::optional<std::string> FindPathWithVariable(const TransferPlan& plan) {
    std::vector<std::string> paths{plan.sourcePath, plan.targetPath};
    for (const PaneRow& row : plan.entries)
        paths.push_back(row.name.Full());
    const auto expands = [](const std::string& path) { return QovExpandEnv(path).value_or(path) != path; };
    const auto found = std::ranges::find_if(paths, expands);
    return found == paths.end() ? std::nullopt : std::optional(*found);
}

CountPlan PlanCount(const TransferPlan& plan, std::string_view folder, std::span<const PaneRow> rows) {
    const bool whole = plan.IsWholeFolder();
    const std::string_view mask = MaskOf(plan.targetPath);
    CountPlan count;
    for (const PaneRow& row : rows) {
        if (!row.name.IsFolder() && (!whole || MatchesMask(row.name, mask)))
            count.known = count.known + Totals{1, row.size};
        else if (row.name.IsFolder() && (!whole || plan.includeSubfolders))
            count.paths.push_back((std::string(folder) + row.name.base + '\\').append(whole ? kAllFiles : mask));
    }
    return count;
}

}  // namespace qov
