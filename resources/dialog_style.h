// What every dialog template shares. Margins are 7 units, buttons 50 by 14 and 4 apart, edit fields 12 high.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "qov/window.h"

#define QOV_FONT FONT 8, "MS Shell Dlg", 400, 0, 1
#define QOV_DIALOG_STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
#define QOV_PAGE_STYLE DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION

#define IDC_STATIC (-1)
