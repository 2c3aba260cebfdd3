#include "engine/local/delete_job.h"

#include "common/basics/guarded.h"
#include "engine/files/error_mode.h"
#include "engine/local/delete_walk.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr size_t kWorkerStackSize = 8192;

// One file, or one move to the next folder. ERROR_NO_MORE_FILES when everything is done.
DWORD QovDeleteStep(DeleteWalk& walk, DeleteFlags flags) {
    const DWORD error = walk.NextFile();
    if (error == ERROR_SUCCESS)
        return walk.Objection(flags) == QovResult::Ok ? walk.DeleteCurrentFile() : ERROR_SUCCESS;
    if (error == ERROR_NO_MORE_FILES && flags.has(DeleteFlag::Folder))
        return walk.QovDeleteTree();
    return error;
}

// The error that ended the job, if one did.
DWORD QovDeleteThread(const DelRequest& request, UserContext context, const PeerAddress& peer,
                      const std::atomic<bool>& cancel) {
    const NoErrorBoxes quiet(context);
    DeleteWalk walk(request.path, request.flags.has(DeleteFlag::Folder), context, peer);
    while (!cancel) {
        const DWORD error = QovDeleteStep(walk, request.flags);
        if (error == ERROR_NO_MORE_FILES)
            break;
        if (error && !request.flags.has(DeleteFlag::Skip))
            return error;
    }
    return ERROR_SUCCESS;
}

}  // namespace

DWORD QovDeleteJob::QovStartDeleteJob(const DelRequest& request, UserContext context, const PeerAddress& peer,
                                      JobDone done) {
    if (running_)
        return ERROR_BUSY;
    const std::optional<std::string> path = QovExpandEnv(request.path);
    if (!path)
        return ERROR_FILENAME_EXCED_RANGE;

    Stop();
    cancel_ = false;
    running_ = true;
    const auto work = [this, expanded = DelRequest{request.slotId, request.flags, *path}, context, peer, done] {
        const DWORD error =
            Guarded(ERROR_NOT_ENOUGH_MEMORY, [&] { return QovDeleteThread(expanded, context, peer, cancel_); });
        // Done before the report, which the peer may answer with the next job at once. That job waits for the report,
        // and can no longer stop it.
        const bool report = !cancel_;
        running_ = false;
        if (report)
            done(error ? QovResult::IoError : QovResult::Ok, error);
    };
    if (worker_.Start(work, kWorkerStackSize))
        return ERROR_SUCCESS;
    running_ = false;
    return ERROR_NOT_ENOUGH_MEMORY;
}

void QovDeleteJob::Stop() {
    cancel_ = true;
    worker_.Join();
}

}  // namespace qov
