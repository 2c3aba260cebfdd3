// The service behind a script: it opens job sessions at hosts, its slots, and passes the script's commands to them.
#pragma once

#include <memory>

#include "engine/link/comm_obj.h"
#include "engine/session/service.h"

namespace qov {

// `link` is the session's own. The slots queue their reports on it themselves.
std::unique_ptr<FTService> MakeCommandManager(FTrans& session, CommObj& link, ServiceFactory makeJobService);

}  // namespace qov
