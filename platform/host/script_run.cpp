#include "script_run.h"

#include <utility>

#include "command_line.h"
#include "progress_bar.h"

namespace qovhost {
namespace {

constexpr DWORD kRedrawMilliseconds = 200;

}  // namespace

ScriptRun::ScriptRun(const std::atomic<bool>& interrupted)
    : interrupted_(interrupted), id_(QovScriptExecute(QOV_SCRIPT_NO_PROMPTS, "SCRIPT")) {
    if (id_ == QOV_SCRIPT_UNREACHABLE)
        throw Failure("the module cannot run a script");
    done_.reset(OpenEventA(SYNCHRONIZE, FALSE, Slot().eventName));
    Await();
}

uint32_t ScriptRun::End() {
    return id_ ? QovScriptExecute(std::exchange(id_, 0), "SCRIPTEND") : kOk;
}

uint32_t ScriptRun::Execute(const std::string& statement) {
    // These speak to the module about a script, and have no place in one.
    if (StartsWithWord(statement, "GET") || StartsWithWord(statement, "CANCEL"))
        return kSyntaxError;
    if (interrupted_)
        return kCancelled;
    const uint32_t answer = QovScriptExecute(id_, statement.c_str());
    return answer == QOV_SCRIPT_ACCEPTED ? Await() : answer;
}

uint32_t ScriptRun::Await() {
    ProgressBar progress;
    for (;;) {
        const uint32_t status = QovScriptExecute(id_, "GET STATUS");
        if (status != QOV_SCRIPT_RUNNING)
            return status;
        if (interrupted_)
            QovScriptExecute(id_, "CANCEL");
        if (WaitForSingleObject(done_.get(), kRedrawMilliseconds) == WAIT_TIMEOUT)
            progress.Draw(Slot());
    }
}

bool StartsWithWord(const std::string& line, const char* word) {
    return _stricmp(line.substr(0, line.find_first_of(" \t;")).c_str(), word) == 0;
}

}  // namespace qovhost
