// Which of a job's records change the file manager's panes.
#pragma once

#include "script/runtime/script_context.h"
#include "status/pane_observer.h"

namespace qov {

void UpdatePanes(PaneObserver& panes, ScriptHostStats& channel, const LogRecord& record);

}  // namespace qov
