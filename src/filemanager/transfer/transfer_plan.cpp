#include "filemanager/transfer/transfer_plan.h"

#include <algorithm>
#include <set>

#include "engine/job/target_name.h"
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

// The folder that the plan was made for, before anything was typed.
std::string TargetFolderOf(const TransferPlan& plan) {
    const std::string folder(QovPathSplitFile(plan.targetPath).folder);
    const bool namesSelectedFolder = plan.entries.size() == 1 && plan.folders == 1;
    return namesSelectedFolder ? ParentFolder(folder).value_or(folder) : folder;
}

// A job would look for a relative path wherever its process happens to stand.
std::string FullTarget(std::string_view typed, const std::string& folder) {
    std::string path(QovStrTrim(typed));
    std::ranges::replace(path, '/', '\\');
    if (path.starts_with('%') || path.starts_with(R"(\\)"))
        return path;

    const auto hasDrive = [](std::string_view text) { return text.find(':') == 1; };
    if (hasDrive(path))
        path = DriveRoot(path.front()) + path.substr(2);
    else if (path.starts_with('\\') && hasDrive(folder))
        path = DriveRoot(folder.front()) + path;
    else
        path = folder + path;

    if (const std::string_view last = QovPathSplitFile(path).file; last == "." || last == "..")
        path += '\\';
    const PathParts parts = QovPathSplitFile(path);
    const std::optional<std::string> full = FullFolder(parts.folder);
    return full ? *full + std::string(parts.file) : path;
}

void BrowseCountSelection(TransferPlan& plan, const QovListRow& row) {
    ++(row.name.IsFolder() ? plan.folders : plan.files);
}

}  // namespace

std::optional<TransferPlan> PlanTransfer(TransferCommand command, std::string_view sourceFolder,
                                         std::string_view targetFolder, std::vector<QovListRow> rows) {
    TransferPlan plan{command, std::string(sourceFolder), std::string(targetFolder)};
    std::string lastPart;
    if (plan.IsWholeFolder()) {
        plan.folders = 1;
        lastPart = kAllFiles;
    } else {
        std::erase_if(rows, [](const QovListRow& row) { return row.name.IsParent(); });
        if (rows.empty())
            return std::nullopt;
        for (const QovListRow& row : rows)
            BrowseCountSelection(plan, row);
        if (const RowName& only = rows.front().name; rows.size() == 1)
            lastPart = only.IsFolder() ? WithBackslash(only.base).append(kAllFiles) : only.Full();
        plan.entries = std::move(rows);
    }
    plan.sourcePath += lastPart;
    plan.targetPath += lastPart;
    return plan;
}

void SetTypedTarget(TransferPlan& plan, std::string_view typed) {
    plan.targetPath = FullTarget(typed, TargetFolderOf(plan));
    const std::string lastPart(QovPathSplitFile(plan.targetPath).file);
    if (plan.IsSingleFile()) {
        if (lastPart.empty())
            plan.targetPath += QovPathSplitFile(plan.sourcePath).file;
        return;
    }

    // Taken as a file name, it would be that of every file.
    if (lastPart.find('*') == lastPart.npos)
        plan.targetPath = WithBackslash(plan.targetPath).append(plan.entries.size() > 1 ? "" : kAllFiles);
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
        return StartsWithPath(target, source) || (plan.IsWholeFolder() && StartsWithPath(source, target));
    return std::ranges::any_of(plan.entries, [&](const QovListRow& row) {
        return row.name.IsFolder() && StartsWithPath(target, std::string(source) + row.name.base + '\\');
    });
}

std::optional<std::string> FindNameMovedOntoTwice(const TransferPlan& plan) {
    if (plan.command != TransferCommand::Move)
        return std::nullopt;
    const NameMapping names(kAllFiles, MaskOf(plan.targetPath));
    std::set<std::string> taken;
    for (const QovListRow& row : plan.entries) {
        const std::string name = names.Apply(row.name.Full());
        if (!row.name.IsFolder() && !taken.insert(QovStrUpr(name)).second)
            return name;
    }
    return std::nullopt;
}

std::optional<std::string> FindPathWithVariable(const TransferPlan& plan) {
    std::vector<std::string> paths{plan.sourcePath, plan.targetPath};
    for (const QovListRow& row : plan.entries)
        paths.push_back(row.name.Full());
    const auto found = std::ranges::find_if(paths, HoldsVariable);
    return found == paths.end() ? std::nullopt : std::optional(*found);
}

CountPlan BrowseCountPrepare(const TransferPlan& plan, std::string_view folder, std::span<const QovListRow> rows) {
    const bool whole = plan.IsWholeFolder();
    const std::string_view mask = MaskOf(plan.targetPath);
    CountPlan count;
    for (const QovListRow& row : rows) {
        if (!row.name.IsFolder() && (!whole || MatchesMask(row.name, mask)))
            count.known = count.known + Totals{1, row.size};
        else if (row.name.IsFolder() && (!whole || plan.includeSubfolders))
            count.paths.push_back((std::string(folder) + row.name.base + '\\').append(whole ? kAllFiles : mask));
    }
    return count;
}

}  // namespace qov
