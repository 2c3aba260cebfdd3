// What a copy, move, synchronize or clone will act on, worked out from the panes' folders and rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filemanager/model/row.h"
#include "status/run_request.h"

namespace qov {

struct TransferPlan {
    TransferCommand command = TransferCommand::Copy;

    // With several entries these are folders, to which each entry's name is added. Otherwise they are complete: a
    // file, or a folder and a mask.
    std::string sourcePath;
    std::string targetPath;

    std::vector<QovListRow> entries;  // none when the whole folder is synchronized or cloned
    uint32_t folders = 0;
    uint32_t files = 0;

    bool includeSubfolders = false;
    bool endSession = false;

    bool IsWholeFolder() const { return command == TransferCommand::Sync || command == TransferCommand::Clone; }
    bool IsSingleFile() const { return files == 1 && folders == 0; }
};

// `rows` are those to copy or move. Nothing when they hold no file or folder.
std::optional<TransferPlan> PlanTransfer(TransferCommand command, std::string_view sourceFolder,
                                         std::string_view targetFolder, std::vector<QovListRow> rows);

// Takes the target that the user typed; a relative one starts at the target pane's folder. For a whole folder its mask
// becomes that of the source too.
void SetTypedTarget(TransferPlan& plan, std::string_view typed);

// On one machine: whether files would be put onto themselves, which waits for ever for their lock, a folder into
// itself, which keeps finding its own copies, or a clone over its own source.
bool TargetsItsSource(const TransferPlan& plan);

// A mask such as "*.bak" can give two files one name. Each has a job of its own, so the second would replace the only
// copy of the first.
std::optional<std::string> FindNameMovedOntoTwice(const TransferPlan& plan);

// Jobs expand environment variables, and a path has no way to say that it means a percent sign. This is the first of
// the plan's paths that would thus lead to another item than the one in the pane.
std::optional<std::string> FindPathWithVariable(const TransferPlan& plan);

struct Totals {
    uint32_t files = 0;
    uint64_t bytes = 0;

    friend Totals operator+(const Totals& a, const Totals& b) { return {a.files + b.files, a.bytes + b.bytes}; }
    bool operator==(const Totals&) const = default;
};

struct CountPlan {
    Totals known;                    // the files among the rows
    std::vector<std::string> paths;  // the folders, each with a mask, that the service must count
};

CountPlan BrowseCountPrepare(const TransferPlan& plan, std::string_view folder, std::span<const QovListRow> rows);

}  // namespace qov
