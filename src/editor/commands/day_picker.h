// The three grids of buttons on which the days of a repeating WAIT are chosen.
#pragma once

#include <windows.h>

#include "editor/statements/wait_form.h"

namespace qov {

// The user's choice, or `days` again after Cancel and for a kind that takes no days.
WaitDays PickDays(HWND owner, WaitKind kind, const WaitDays& days);

}  // namespace qov
