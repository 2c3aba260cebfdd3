// Deleting files, or whole trees, on this machine without asking anyone.
#pragma once

#include <windows.h>

#include <atomic>

#include "common/launch/impersonation.h"
#include "common/threads/thread.h"
#include "engine/local/job_done.h"
#include "engine/util/peer_address.h"
#include "engine/wire/job_messages.h"

namespace qov {

class QovDeleteJob {
public:
    ~QovDeleteJob() { Stop(); }

    // Expands the variables in the path and starts the worker; ERROR_BUSY while an earlier job deletes, and a wait
    // while it reports. When the result is 0, `done` is called once, with Ok or IoError, unless Stop() comes first.
    // Status lines carry `peer`.
    [[nodiscard]] DWORD QovStartDeleteJob(const DelRequest& request, UserContext context, const PeerAddress& peer,
                                          JobDone done);

    // Waits for the deletion that is under way. `done` is not called after this returns.
    void Stop();

private:
    std::atomic<bool> running_ = false;
    std::atomic<bool> cancel_ = false;
    QovThread worker_;
};

}  // namespace qov
