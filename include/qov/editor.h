// Editing scripts and options, and viewing logs. Call these on the thread that runs the message loop.
#pragma once

#include <windows.h>

#include "qov/api.h"

// How QovScriptDialog opens the editor (ScriptDialogInfo.action on the way in).
enum {
    SCRIPT_OPEN_EDIT = 0,    // open the named script, if any
    SCRIPT_OPEN_REPORT = 1,  // the same, then report SCRIPT_ACTION_READY
    SCRIPT_OPEN_RUN = 2      // run it straight away; the editor goes when the run is over
};

// What the editor reports (ScriptDialogInfo.action in each QOV_CMD_SCRIPT_RECORD).
enum {
    SCRIPT_ACTION_DESTROY = 0,   // the window is being destroyed; CLOSE or FINISHED follows
    SCRIPT_ACTION_READY = 1,     // opened, a run has ended, or saved under the same name
    SCRIPT_ACTION_RUN = 2,       // a run starts
    SCRIPT_ACTION_SAVED_AS = 5,  // saved under the new name in the record
    SCRIPT_ACTION_HIDDEN = 6,
    SCRIPT_ACTION_SHOWN = 7,
    SCRIPT_ACTION_CLOSE = 8,    // the last report, when the script asked for the application to end
    SCRIPT_ACTION_FINISHED = 9  // the last report otherwise
};

// What the application asks of the editor: the wParam of ScriptDialogInfo.message, posted to its window.
enum {
    SCRIPT_REQUEST_CLOSE = 1,  // during a run, this cancels the run instead
    SCRIPT_REQUEST_FOCUS = 2,
    SCRIPT_REQUEST_HIDE = 3,
    SCRIPT_REQUEST_SHOW = 4
};

#pragma pack(push, 1)
typedef struct ScriptDialogInfo {
    uint16_t reserved1;
    HWND parent;  // in
    uint32_t reserved2;
    HWND window;       // out: the editor
    uint32_t message;  // out: KJ_GUEST_POST
    uint8_t reserved3[8];
    uint32_t action;     // in: SCRIPT_OPEN_...; out: SCRIPT_ACTION_...
    char fileName[261];  // in: the script to open, or empty; out: the script's current name
} ScriptDialogInfo;
#pragma pack(pop)

QOV_ASSERT_SIZE(ScriptDialogInfo, 291);
QOV_ASSERT_OFFSET(ScriptDialogInfo, parent, 2);
QOV_ASSERT_OFFSET(ScriptDialogInfo, window, 10);
QOV_ASSERT_OFFSET(ScriptDialogInfo, message, 14);
QOV_ASSERT_OFFSET(ScriptDialogInfo, action, 26);
QOV_ASSERT_OFFSET(ScriptDialogInfo, fileName, 30);

struct QovOptionsExchange;

// Opens a script editor and returns at once with its window, or with NULL.
QOV_API HWND QOV_CALL QovScriptDialog(ScriptDialogInfo* info);

// Runs the options sheet. Above 0 when the user confirmed it; 0 when it was cancelled, or when the application, asked
// first with QOV_CMD_OPTIONS, kept it closed.
QOV_API int QOV_CALL QovOptionsDialog(HWND parent);

// With `set`, first replaces the module's options by the buffer's, or returns 1 when its version is wrong. Then fills
// the buffer and returns 0, or returns the size needed when the buffer's size field is smaller.
QOV_API uint32_t QOV_CALL QovOptionsSetGet(struct QovOptionsExchange* buffer, BOOL set);

// Runs the log viewer until it is closed. Without a file name it asks for one.
QOV_API uint32_t QOV_CALL QovLogDialog(HWND parent, const char* fileName);
