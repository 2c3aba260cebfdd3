#include "status/sheet/pane_updates.h"

#include <utility>

#include "engine/util/path.h"

namespace qov {
namespace {

std::string PathIn(std::string_view text) {
    return std::string(QovPathStripSide(text));
}

std::string FolderOf(const LogRecord& record) {
    const std::string path = PathIn(record.text);
    return QovPathSplitFile(path).file.empty() ? path : path + '\\';
}

}  // namespace

void PaneUpdates::Note(ScriptContext& script, const LogRecord& record, size_t channel) {
    ScriptHostStats& stats = script.stats[channel];
    if (stats.sourceSide == ScriptHostStats::kNoSide)
        return;

    const bool ok = record.error == QovResult::Ok;
    if (record.type == LogType::DeltaCancelled) {
        stats.deletePending = true;
    } else if (record.type == LogType::WriteClose && !ok) {
        changes_.push_back([path = PathIn(stats.targetName), pane = stats.targetSide](PaneObserver& panes) {
            panes.PaneWriteFailed(path, pane);
        });
    } else if (record.type == LogType::WriteClose && !stats.deletePending) {
        NoteAdded(stats, channel, PathIn(stats.sourceName), PathIn(stats.targetName));
    } else if (record.type == LogType::FolderCreated && ok) {
        NoteAdded(stats, channel, FolderOf(record), FolderOf(record));
    } else if (record.type == LogType::FileDeleted && ok) {
        NoteRemoved(stats, PathIn(stats.sourceName));
    } else if (record.type == LogType::FolderDeleted && ok) {
        NoteRemoved(stats, FolderOf(record));
    }
}

void PaneUpdates::Flush(PaneObserver& panes) {
    for (const auto& change : std::exchange(changes_, {}))
        change(panes);
}

void PaneUpdates::NoteAdded(const ScriptHostStats& stats, size_t channel, std::string source, std::string target) {
    changes_.push_back([=, this, to = stats.targetSide, from = stats.sourceSide](PaneObserver& panes) {
        panes.PaneAddCopiedItem(source, target, lastFolders_[channel], to, from);
    });
}

void PaneUpdates::NoteRemoved(const ScriptHostStats& stats, std::string path) {
    changes_.push_back([=, pane = stats.sourceSide](PaneObserver& panes) { panes.PaneRemovePath(path, pane); });
}

}  // namespace qov
