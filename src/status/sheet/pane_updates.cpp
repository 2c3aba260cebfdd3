#include "status/sheet/pane_updates.h"

#include "engine/util/path.h"

namespace qov {
namespace {

std::string FolderOf(const LogRecord& record) {
    const std::string path(QovPathStripSide(record.text));
    return QovPathSplitFile(path).file.empty() ? path : path + '\\';
}

}  // namespace

void UpdatePanes(PaneObserver& panes, ScriptHostStats& channel, const LogRecord& record) {
    if (channel.sourceSide == ScriptHostStats::kNoSide)
        return;
    const bool ok = record.error == QovResult::Ok;
    const auto added = [&](std::string_view source, std::string_view target) {
        panes.PaneAddCopiedItem(source, target, channel.lastFolder, channel.targetSide, channel.sourceSide);
    };

    if (record.type == LogType::WriteClose && !channel.deletePending) {
        if (ok)
            added(QovPathStripSide(channel.sourceName), QovPathStripSide(channel.targetName));
        else
            panes.PaneRemovePath(QovPathStripSide(channel.targetName), channel.targetSide);
    } else if (record.type == LogType::DeltaCancelled) {
        channel.deletePending = true;
    } else if (record.type == LogType::FileDeleted && ok) {
        panes.PaneRemovePath(QovPathStripSide(channel.sourceName), channel.sourceSide);
    } else if (record.type == LogType::FolderDeleted && ok) {
        panes.PaneRemovePath(FolderOf(record), channel.sourceSide);
    } else if (record.type == LogType::FolderCreated && ok) {
        added(FolderOf(record), FolderOf(record));
    }
}

}  // namespace qov
