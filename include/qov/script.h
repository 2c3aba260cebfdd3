// Running scripts, one statement at a time, from this process or from any other on the same desktop.
//
// The scripts run in the first process that called QovInit as a Guest or a Teacher, on the thread that did. A process
// that only calls QovScriptExecute must not call QovInit as a Guest: it would then run its scripts itself.
#pragma once

#include "qov/api.h"

// What "SCRIPT" takes in place of a script id.
enum QovScriptFlag {
    QOV_SCRIPT_KEEP_SETTINGS = 0x01,  // a transfer's switches stay in force for later ones, up to the next SET
    QOV_SCRIPT_LOCAL = 0x04,          // records call both sides "Guest:"
    QOV_SCRIPT_WAIT = 0x10,           // calls return when their statement has ended; never on the scripts' own thread
    QOV_SCRIPT_MARK_JOBS = 0x20,      // sets flag 0x40 in each job that the script starts
    QOV_SCRIPT_NO_PROMPTS = 0x40      // OnError and the overwrite rules answer what the user would be asked
};

// What QovScriptExecute says about a request itself.
enum QovScriptAnswer {
    QOV_SCRIPT_ACCEPTED = 0,
    QOV_SCRIPT_TOO_LONG = 1,
    QOV_SCRIPT_INVALID = 2,      // nothing to cancel, or an unknown GET
    QOV_SCRIPT_UNREACHABLE = 3,  // no process runs scripts, all slots are taken, or the id is not a script's
    QOV_SCRIPT_BUSY = 4
};

// What "SCRIPTEND" gives, beside a QovScriptAnswer, when the log could not be written. QovErrorString names them.
enum QovScriptLogFailure { QOV_SCRIPT_LOG_NOT_OPENED = 10, QOV_SCRIPT_LOG_NOT_WRITTEN = 11 };

// The status of a script while a statement is queued or running.
#define QOV_SCRIPT_RUNNING 0xFFFFFFFFu

// Bits 8 to 15 of wParam in the KJ_GUEST_POST that the application posts to a script's window. The low byte is 0, or
// the application's code for a communication error.
enum QovScriptPost {
    QOV_POST_CONNECTED = 1,  // answers a connect request; lParam is a QovBrowseParams from QovMemoryAlloc
    QOV_POST_HANG_UP = 2,    // cancels the running statement
    QOV_POST_FINISHED = 3    // answers that block's notify message, for which CONNECTEND waits
};

enum QovSlotState { QOV_SLOT_QUEUED = 1, QOV_SLOT_DISPATCHED = 2, QOV_SLOT_DONE = 3 };
enum { QOV_SCRIPT_SLOTS = 10, QOV_SCRIPT_HOSTS = 2 };

#pragma pack(push, 1)

typedef struct QovByteCount {
    uint32_t high;
    uint32_t low;
} QovByteCount;

// The second host is the backward job of a SYNC or a CLONE. Times are seconds since 1970.
typedef struct QovScriptStats {
    char sourceName[560];  // as in Guest:"C:\a.txt"
    char targetName[560];
    uint32_t filesStarted;
    QovByteCount fileDone;
    QovByteCount totalDone;
    uint32_t filesTotal;
    QovByteCount fileSize;
    QovByteCount totalSize;
    uint32_t refreshTime;
    uint32_t fileStart;
    uint32_t runStart;
    uint32_t rate;
    uint32_t deletePending;
    uint8_t reserved[8];
} QovScriptStats;

// A script id is the address of its slot. The caller may read it until "SCRIPTEND", and may see the statistics while
// they change.
typedef struct ScriptSlot {
    uint32_t status;  // QOV_SCRIPT_RUNNING, or the result of the last statement
    uint32_t exError;
    char statement[1656];

    // The answer to the last BROWSE: one folder entry, or a list of drives.
    uint32_t browseStatus;
    uint32_t browseError;
    uint8_t browseData[1269];

    uint32_t callerFlags;
    uint32_t scriptId;  // 0 while the slot is free
    uint32_t context;   // the owner's, which never reads it back
    uint32_t state;     // QovSlotState
    uint32_t cancelRequest;
    uint32_t endRequest;  // "SCRIPTEND" came while a statement ran
    uint32_t resultCopy;
    uint32_t exErrorCopy;
    uint32_t hostCount;
    QovScriptStats stats[QOV_SCRIPT_HOSTS];

    // The auto-reset event that is set whenever a request is done.
    uint32_t eventNumber;
    uint32_t reserved;
    uint32_t ownerEvent;  // the owner's handle, which it never reads back
    char eventName[20];
} ScriptSlot;

typedef struct QovSharedArea {
    uint32_t requestWindow;
    ScriptSlot slots[QOV_SCRIPT_SLOTS];
} QovSharedArea;

#pragma pack(pop)

QOV_ASSERT_SIZE(QovScriptStats, 1188);
QOV_ASSERT_OFFSET(QovScriptStats, totalDone, 1132);
QOV_ASSERT_OFFSET(QovScriptStats, totalSize, 1152);
QOV_ASSERT_SIZE(ScriptSlot, 5385);
QOV_ASSERT_OFFSET(ScriptSlot, browseStatus, 1664);
QOV_ASSERT_OFFSET(ScriptSlot, scriptId, 2945);
QOV_ASSERT_OFFSET(ScriptSlot, stats, 2977);
QOV_ASSERT_OFFSET(ScriptSlot, eventName, 5365);
QOV_ASSERT_SIZE(QovSharedArea, 53854);

// The command's first word decides:
//   SCRIPT        `handle` holds QovScriptFlag bits. Returns a script id, which all other commands take as `handle`,
//                 or a QovScriptAnswer.
//   GET STATUS    Returns the status.
//   GET PROGRESS  Returns a percentage.
//   CANCEL        Ends the running statement.
//   SCRIPTEND     Hangs up, writes the log and ends the id. A running statement gives QOV_SCRIPT_BUSY and ends first.
//                 Off the scripts' own thread it waits for the log, and then gives 0 or a QovScriptLogFailure.
//                 QOV_SCRIPT_UNREACHABLE says that the result is unknown: the scripts' process went first, its thread
//                 took no message for 15 seconds (as when it waits for the caller), or a new script took the freed slot
//                 before the result could be read from it.
// Anything else is a statement. It returns a QovScriptAnswer or, accepted with QOV_SCRIPT_WAIT, its result.
QOV_API uint32_t QOV_CALL QovScriptExecute(uint32_t handle, const char* command);
