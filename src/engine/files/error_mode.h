// Keeping the system from asking for a disk or showing another error box on an unattended machine.
#pragma once

#include <windows.h>

#include <optional>

#include "common/launch/impersonation.h"
#include "common/system/errors.h"

namespace qov {

// Returns the previous mode, or `fallback` when the user cannot be taken on. Prefer NoErrorBoxes.
UINT KJErrorModeSave(UINT fallback, UserContext context);
void KJErrorModeRestore(UINT mode, UserContext context);

// The mode belongs to the process, so scopes on all threads are counted: the last to end restores it.
class NoErrorBoxes {
public:
    explicit NoErrorBoxes(UserContext context = kOwnIdentity);

private:
    std::optional<ErrorModeScope> scope_;
};

}  // namespace qov
