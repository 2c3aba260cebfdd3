// The drives, volumes and special folders of this machine, as a session's user sees them.
#pragma once

#include "common/launch/impersonation.h"
#include "engine/wire/browse_messages.h"

namespace qov {

FoldersReply FTBrowseFolders(UserContext user);
VolumesReply FTBrowseVolumes(UserContext user);

}  // namespace qov
