// A pane's requests about a single file or folder.
#pragma once

#include <windows.h>

#include <string>

#include "common/launch/impersonation.h"
#include "engine/wire/browse_messages.h"

namespace qov {

// Describes the item, or sets its attributes. The reply holds no item after setting, or when there is none.
PropsReply FTBrowseProps(const std::string& folder, const PropsRequest& request, bool mayWrite, UserContext user);

// 0 or a system error.
[[nodiscard]] DWORD FTBrowseMkDir(const MkDirRequest& request, UserContext user);
[[nodiscard]] DWORD FTBrowseRename(const RenameRequest& request, UserContext user);

}  // namespace qov
