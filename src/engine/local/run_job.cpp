#include "engine/local/run_job.h"

#include <algorithm>
#include <array>

#include "common/launch/launch.h"
#include "engine/files/error_mode.h"
#include "engine/files/search.h"
#include "engine/util/date_time.h"
#include "engine/util/path.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr size_t kWatcherStackSize = 4096;

int ShowCommand(RunFlags flags) {
    if (flags.has(RunFlag::Hidden))
        return SW_HIDE;
    if (flags.has(RunFlag::Minimized))
        return SW_MINIMIZE;
    return flags.has(RunFlag::Maximized) ? SW_MAXIMIZE : SW_SHOWNORMAL;
}

DWORD WaitTime(uint32_t timeout) {
    if (timeout == QovRunRequest::kWaitForever)
        return INFINITE;
    return static_cast<DWORD>(std::min<uint64_t>(uint64_t{timeout} * kMillisecondsPerSecond, INFINITE - 1));
}

DWORD Launch(const QovRunRequest& request, UserContext context, KJLaunchResult& result) {
    const std::optional<std::string> program = QovExpandEnv(request.program);
    const std::optional<std::string> directory = QovExpandEnv(request.directory);
    if (!program || !directory)
        return ERROR_FILENAME_EXCED_RANGE;

    const NoErrorBoxes quiet(context);
    KJLaunchRequest launch{.userContext = context,
                           .commandLine = *program,
                           .directory = *directory,
                           .showCommand = ShowCommand(request.flags),
                           .flags = KJ_LAUNCH_KEEP_PROCESS};
    if (QovRunIsDocument(*program, context))
        launch.flags |= KJ_LAUNCH_SHELL;
    return KJLaunchProcess(launch, &result);
}

}  // namespace

bool QovRunIsDocument(const std::string& name, UserContext context) {
    const std::string upper = QovStrUpr(name);
    KJFileEntry entry;
    return upper.find(".EXE") == upper.npos && upper.find(".COM") == upper.npos &&
           KJFileFindFirst(name, entry, context) == ERROR_SUCCESS;
}

DWORD QovRunJob::QovRunProgram(const QovRunRequest& request, UserContext context, JobDone done) {
    Stop();
    stop_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!stop_)
        return ERROR_NOT_ENOUGH_MEMORY;

    KJLaunchResult launched;
    if (const DWORD error = Launch(request, context, launched))
        return error;

    // The shell has no process to wait for when a running program takes the document.
    if (request.timeout == QovRunRequest::kNoWait || !launched.process) {
        done(QovResult::Ok, ERROR_SUCCESS);
        return ERROR_SUCCESS;
    }
    process_ = std::move(launched.process);
    const auto watch = [this, time = WaitTime(request.timeout), done] { QovRunWatchThread(time, done); };
    return watcher_.Start(watch, kWatcherStackSize) ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

void QovRunJob::Stop() {
    if (stop_)
        SetEvent(stop_.get());
    watcher_.Join();
    process_.reset();
}

void QovRunJob::QovRunWatchThread(DWORD milliseconds, const JobDone& done) {
    constexpr DWORD kStopped = WAIT_OBJECT_0;
    const std::array handles{stop_.get(), process_.get()};
    const DWORD outcome = WaitForMultipleObjects(handles.size(), handles.data(), FALSE, milliseconds);
    const DWORD error = outcome == WAIT_FAILED ? GetLastError() : ERROR_SUCCESS;
    process_.reset();
    if (outcome == WAIT_FAILED)
        done(QovResult::IoError, error);
    else if (outcome != kStopped)
        done(outcome == WAIT_TIMEOUT ? QovResult::ProgramTimeout : QovResult::Ok, ERROR_SUCCESS);
}

}  // namespace qov
