// The user's options. The application stores them between runs; the module only edits and obeys them.
#pragma once

#include "qov/api.h"

enum QovHotkeyLayout { QOV_HOTKEYS_SYSTEM = 0, QOV_HOTKEYS_PRODUCT = 1 };
enum QovIconMode { QOV_ICONS_PEER_PROGRAMS = 1, QOV_ICONS_ASSOCIATED = 2, QOV_ICONS_DEFAULT = 3 };
enum QovViewMode { QOV_VIEW_LARGE_ICONS = 1, QOV_VIEW_SMALL_ICONS = 2, QOV_VIEW_LIST = 3, QOV_VIEW_DETAILS = 4 };

#pragma pack(push, 1)

// In thousandths of the screen.
typedef struct QovWindowRect {
    uint16_t left;
    uint16_t top;
    uint16_t width;
    uint16_t height;
} QovWindowRect;

// A field without a comment on its values is a switch: 0 or 1.
typedef struct QovOptions {
    uint8_t transferIfExists;  // skip what the target does not have already
    uint8_t transferOneWay;    // synchronize in one direction only
    uint8_t includeSubfolders;
    uint8_t reserved3;
    uint8_t reserved4;
    uint8_t useDelta;
    uint8_t crashRecovery;
    uint8_t closeWhenFinished;
    uint8_t endSessionWhenFinished;

    uint8_t confirmDeleteFolders;
    uint8_t confirmOverwrite;
    uint8_t confirmReadOnly;
    uint8_t confirmHidden;
    uint8_t confirmSystem;
    uint8_t confirmDragDrop;

    uint8_t showToolbar;
    uint8_t showStatusBar;
    uint8_t hotkeyLayout;  // QovHotkeyLayout
    uint8_t iconMode;      // QovIconMode

    uint8_t logEnabled;
    uint8_t logAppend;
    char logFile[260];

    uint8_t localSortColumn;  // 0 to 4
    uint8_t remoteSortColumn;
    int8_t localSortDirection;  // 1 ascending, -1 descending
    int8_t remoteSortDirection;
    uint8_t localAutoArrange;
    uint8_t remoteAutoArrange;
    uint8_t viewMode;     // QovViewMode
    uint8_t noSavePaths;  // do not send QOV_CMD_SAVE_PATHS
    uint8_t unused[199];
    QovWindowRect windowRect;  // of the file manager
} QovOptions;

typedef struct QovOptionsExchange {
    uint16_t version;  // QOV_VERSION
    uint16_t size;     // sizeof(QovOptions)
    QovOptions options;
} QovOptionsExchange;

#pragma pack(pop)

QOV_ASSERT_SIZE(QovOptions, 496);
QOV_ASSERT_OFFSET(QovOptions, confirmDeleteFolders, 9);
QOV_ASSERT_OFFSET(QovOptions, logFile, 21);
QOV_ASSERT_OFFSET(QovOptions, localSortColumn, 281);
QOV_ASSERT_OFFSET(QovOptions, windowRect, 488);
QOV_ASSERT_SIZE(QovOptionsExchange, 500);
