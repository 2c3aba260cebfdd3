// The module's dialog framework as an application sees it: the call that its message loop must make, and the dialog
// procedure with which it can run dialogs of its own in the same way. Resource scripts may include this header.
#pragma once

// Command ids. Only an id from ZWL_CMD_FIRST to ZWL_CMD_LAST raises ZWL_EV_COMMAND.
#define ZWL_CMD_FIRST 4300
#define ZWL_IDOK 4300
#define ZWL_IDCANCEL 4301
#define ZWL_IDHELP 4302
#define ZWL_IDIGNORE 4310
#define ZWL_IDABORT 4311
#define ZWL_IDRETRY 4312
#define ZWL_IDYES 4313
#define ZWL_IDNO 4314
#define ZWL_CMD_LAST 4600

#ifndef RC_INVOKED

#include <windows.h>

#include "qov/api.h"

// A pair in one parameter has its first member in the high word.
typedef enum ZWLEvent {
    ZWL_EV_INIT = 1,             // p1: the user data
    ZWL_EV_AFTERINIT = 2,        // The first message after it.
    ZWL_EV_CLOSE = 3,            // ZWL_DEFAULT closes the dialog; anything else turns into ZWL_IDCANCEL.
    ZWL_EV_DESTROY = 4,          // The last event.
    ZWL_EV_SIZE = 6,             // p1: client width and height
    ZWL_EV_MOVE = 7,             // p1: x and y; p2: width and height
    ZWL_EV_FOCUS = 9,            // p1: the control; p2: its id and whether it gained the focus
    ZWL_EV_TIMER = 17,           // p1: the timer
    ZWL_EV_SYSCOMMAND = 20,      // p1: ZWLSysCommand
    ZWL_EV_COMMAND = 4609,       // p1: the id. ZWL_DEFAULT ends the dialog with it.
    ZWL_EV_NOTIFY = 4610,        // p1: ZWLNotify*; p2: see ZWLNotifyCode
    ZWL_EV_OWNERDRAW = 4611,     // p1: ZWLNotify*; p2: DRAWITEMSTRUCT*
    ZWL_EV_FIRST_MESSAGE = 4800  // Window messages from here up are events under their own number.
} ZWLEvent;

typedef enum ZWLSysCommand { ZWL_SC_MINIMIZE = 1, ZWL_SC_MAXIMIZE = 2, ZWL_SC_RESTORE = 3 } ZWLSysCommand;

typedef enum ZWLNotifyCode {
    ZWL_NT_TREESELECT = 1,  // p2 of these four: the item
    ZWL_NT_TREEEXPAND = 2,
    ZWL_NT_TREECOLLAPSE = 3,
    ZWL_NT_TREEACTIVATE = 4,
    ZWL_NT_LISTACTIVATE = 16,  // p2: the row
    ZWL_NT_DROP = 17,          // p2: ZWLDrop*
    ZWL_NT_ITEMSTATE = 18,     // p2: ZWLItemState*
    ZWL_NT_COLUMNCLICK = 19,   // p2: the column and its direction before the click
    ZWL_NT_CONTEXTMENU = 20,   // p2: POINT*, on the screen
    ZWL_NT_PANELCLICK = 32,
    ZWL_NT_SELCHANGE = 48,  // p2: the selection or -1
    ZWL_NT_COMBOENTER = 49,
    ZWL_NT_CLOSEUP = 50,  // p2: the selection or -1
    ZWL_NT_DBLCLK = 51,   // p2: the selection
    ZWL_NT_EDITCHANGE = 64
} ZWLNotifyCode;

enum {
    ZWL_DEFAULT = -1,  // An event procedure's answer that asks for the default action.

    ZWL_DLG_MAGIC = 0x184309,
    ZWL_DLG_MODELESS = 1,
    ZWL_DLG_NOESC = 2,

    ZWL_STATE_FOCUSED = 1,
    ZWL_STATE_SELECTED = 2,

    ZWL_DROP_PLAIN = 0,
    ZWL_DROP_SHIFT = 1,
    ZWL_DROP_RIGHT_BUTTON = 255,

    // Reserved in every dialog that DIALOGPROC runs.
    ZWL_MSG_AFTERINIT = 1025,
    ZWL_MSG_CARETMOVED = 1026
};

typedef int32_t(QOV_CALL* ZWLEventProc)(HWND window, int32_t event, uint32_t p1, uint32_t p2, void* userData);

#pragma pack(push, 1)

// The creation parameter of a dialog that DIALOGPROC runs. It is read once, at WM_INITDIALOG.
typedef struct ZWLDlgRec {
    uint32_t magic;  // ZWL_DLG_MAGIC
    HWND window;     // Null; the library knows it.
    ZWLEventProc proc;
    HMENU menu;  // Null.
    HWND parent;
    void* userData;
    uint32_t helpId;
    uint32_t flags;
    uint16_t templateId;
    uint8_t reserved[58];
} ZWLDlgRec;

typedef struct ZWLNotify {
    uint32_t id;
    HWND window;
    uint32_t code;  // ZWLNotifyCode
} ZWLNotify;

// A row's focus or selection changed.
typedef struct ZWLItemState {
    int32_t index;  // -1 for all rows
    uint32_t reserved[2];
    uint32_t mask;   // The ZWL_STATE_ bits that changed,
    uint32_t state;  // and their new values.
    uint32_t reserved2;
} ZWLItemState;

// Rows were dragged onto the linked list.
typedef struct ZWLDrop {
    uint8_t op;          // ZWL_DROP_
    int32_t sourceItem;  // -1 when several rows were dragged
    int32_t targetItem;  // A folder row; -1 when dropped on none
    int32_t x, y;        // On the screen
} ZWLDrop;

#pragma pack(pop)

QOV_ASSERT_SIZE(ZWLDlgRec, 92);
QOV_ASSERT_OFFSET(ZWLDlgRec, proc, 8);
QOV_ASSERT_OFFSET(ZWLDlgRec, templateId, 32);
QOV_ASSERT_SIZE(ZWLNotify, 12);
QOV_ASSERT_SIZE(ZWLItemState, 24);
QOV_ASSERT_OFFSET(ZWLItemState, mask, 12);
QOV_ASSERT_SIZE(ZWLDrop, 17);

// The dialog procedure of every dialog of the module.
QOV_API INT_PTR QOV_CALL DIALOGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// To be called for every message taken from the queue. Dispatch it only when the result is 0.
QOV_API BOOL QOV_CALL ZWLIsDialogMessage(MSG* message);

#endif
