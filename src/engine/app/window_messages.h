// The module's own window messages. KJ_GUEST_POST, which the application sends, is public.
#pragma once

#include "qov/qov.h"

namespace qov {

constexpr unsigned KJ_COMM_EVENT = 4801;    // a window's link has news, or a dialog's reply has come
constexpr unsigned KJ_SCRIPT_EVENT = 4802;  // a statement or a request slot is waiting
constexpr unsigned KJ_COUNT_REPLY = 4807;   // a pane has new totals
constexpr unsigned KJ_COUNT_DONE = 4808;    // counting has ended
constexpr unsigned KJ_JOB_DONE = 4809;      // a local program or delete job has ended; wParam is its result

}  // namespace qov
