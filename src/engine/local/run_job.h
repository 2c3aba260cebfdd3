// Launching a program or a document on this machine, and waiting for it to end.
#pragma once

#include <windows.h>

#include <string>

#include "common/basics/owned.h"
#include "common/launch/impersonation.h"
#include "common/threads/thread.h"
#include "engine/local/job_done.h"
#include "engine/wire/job_messages.h"

namespace qov {

// Whether the text names an existing file that is not a program.
bool QovRunIsDocument(const std::string& name, UserContext context);

// One run at a time. Ending it ends the wait, never the program.
class QovRunJob {
public:
    ~QovRunJob() { Stop(); }

    // Expands the variables in the request and starts it, after stopping an earlier run. When the result is 0, `done`
    // is called once, unless Stop() comes first: with Ok or ProgramTimeout, and at once when there is nothing to wait
    // for.
    [[nodiscard]] DWORD QovRunProgram(const QovRunRequest& request, UserContext context, JobDone done);

    // `done` is not called after this returns.
    void Stop();

private:
    void QovRunWatchThread(DWORD milliseconds, const JobDone& done);

    UniqueHandle process_;
    UniqueHandle stop_;
    QovThread watcher_;
};

}  // namespace qov
