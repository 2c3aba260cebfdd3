// A running script as its creator sees it. Everything here belongs to the thread that created the script, which must
// run a message loop.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/result.h"
#include "engine/wire/session_messages.h"
#include "qov/script.h"
#include "script/runtime/script_observer.h"

namespace qov {

enum class ScriptFlag : uint32_t {
    KeepSettings = QOV_SCRIPT_KEEP_SETTINGS,  // also: pane numbers are kept, and every hang-up request is honoured
    Editor = 0x02,                            // only says who runs it
    Local = QOV_SCRIPT_LOCAL,
    Wait = QOV_SCRIPT_WAIT,
    MarkJobs = QOV_SCRIPT_MARK_JOBS,
    NoPrompts = QOV_SCRIPT_NO_PROMPTS,
};
using ScriptFlags = Flags<ScriptFlag>;

constexpr QovResult kStatementRunning{QOV_SCRIPT_RUNNING};
constexpr size_t kMaxScriptHosts = QOV_SCRIPT_HOSTS;

// One job session. The second one is opened for the backward job of a SYNC or a CLONE.
struct ScriptHostEntry {
    bool busy = false;       // its job is running
    JobFlags transferFlags;  // of its last job; with JobFlag::FromHost this side receives
    uint32_t sessionId = 0;
    FTHelloBody hello;
};

// Times are those of QovTime.
struct ScriptHostStats {
    static constexpr uint8_t kNoSide = 3;

    // Kept by the script. It never resets the totals.
    std::string sourceName;  // as in Guest:"C:\a.txt"
    std::string targetName;
    uint32_t filesStarted = 0;
    uint64_t fileDone = 0;
    uint64_t fileSize = 0;
    uint64_t totalDone = 0;
    int64_t fileStart = 0;
    uint32_t promptSeconds = 0;
    uint8_t sourceSide = kNoSide;  // pane numbers, set only with ScriptFlag::KeepSettings
    uint8_t targetSide = kNoSide;

    // Shared with the observer.
    bool fileOpen = false;       // the script sets it when a file is opened
    bool deletePending = false;  // the script clears it when a file is named

    // The observer's own.
    uint32_t filesTotal = 0;
    uint64_t totalSize = 0;
    int64_t runStart = 0;
    int64_t refreshTime = 0;
    uint32_t rate = 0;  // bytes per second
};

struct ScriptContext {
    // For the creator to read.
    ScriptFlags callerFlags;
    QovResult status = QovResult::Ok;  // of the last statement, or kStatementRunning
    uint32_t exError = 0;
    std::string statement;  // with its password masked
    size_t hostCount = 0;
    std::array<ScriptHostEntry, kMaxScriptHosts> hosts;
    std::array<ScriptHostStats, kMaxScriptHosts> stats;
    std::optional<std::vector<uint8_t>> browseResult;  // the body of the statement's FTMSG_SOURCE_LIST_REPLY
    HWND scriptWindow = nullptr;

    // For the creator to set, at any time. "SCRIPTEND" clears them, so nothing calls back after it.
    std::function<void()> onStatementEnd;  // once for every statement accepted, after `status` is set
    ScriptObserver* observer = nullptr;
    HWND promptOwner = nullptr;
    bool logTreePending = false;  // asks for ScriptObserver::OnReplayed

    // After "SCRIPTEND", when the context is about to go, with the result of writing the log.
    std::function<void(QovResult logResult)> onDestroyed;
};

// What "SCRIPT" does. The script belongs to its hidden window and lives until "SCRIPTEND". Null when it cannot be made.
[[nodiscard]] ScriptContext* ScriptCreate(ScriptFlags flags);

// By the statement's first word:
//   SCRIPTEND  ends the script, also in the middle of a statement. Forget the pointer.
//   CANCEL     ends the running statement, as a rule with Cancelled. InvalidCommand when none runs.
// Anything else is queued, and its result follows through onStatementEnd; unless the answer here is ScriptBusy,
// SyntaxError (too long) or ScriptNotInitialized (no script).
QovResult ScriptSendCommand(ScriptContext* script, std::string_view statement);

// A count that grows with the messages on the script's link; nothing while it has no link.
std::optional<uint32_t> ScriptMessageCount(const ScriptContext& script);

}  // namespace qov
