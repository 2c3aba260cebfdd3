// Keeping the system from asking for a disk or showing another error box on an unattended machine.
#pragma once

#include <windows.h>

#include "common/launch/impersonation.h"

namespace qov {

// Returns the previous mode, or `fallback` when the user cannot be taken on. Prefer NoErrorBoxes.
UINT KJErrorModeSave(UINT fallback, UserContext context);
void KJErrorModeRestore(UINT mode, UserContext context);

// The mode belongs to the process, so scopes on all threads are counted: the last to end restores it.
class NoErrorBoxes {
public:
    explicit NoErrorBoxes(UserContext context = kOwnIdentity);
    ~NoErrorBoxes();
    NoErrorBoxes(const NoErrorBoxes&) = delete;
    NoErrorBoxes& operator=(const NoErrorBoxes&) = delete;

private:
    const UserContext context_;
};

}  // namespace qov
