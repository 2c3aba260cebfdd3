// What a run's records change in the file manager's panes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "script/runtime/script_context.h"
#include "status/pane_observer.h"

namespace qov {

// Painting a list takes far longer than copying a small file, so the changes are only noted, until the next Flush.
class PaneUpdates {
public:
    void Note(ScriptContext& script, const LogRecord& record, size_t channel);
    void Flush(PaneObserver& panes);

private:
    void NoteAdded(const ScriptHostStats& stats, size_t channel, std::string source, std::string target);
    void NoteRemoved(const ScriptHostStats& stats, std::string path);

    std::vector<std::function<void(PaneObserver&)>> changes_;
    std::array<std::string, kMaxScriptHosts> lastFolders_;
};

}  // namespace qov
