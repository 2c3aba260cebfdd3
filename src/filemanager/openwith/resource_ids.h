// The pop-up menus of the panes, and the dialogs of Open With.
#pragma once

#define IDR_ROW_MENU 4550
#define IDR_DROP_MENU 4551

#define IDD_OPEN_WITH 1016
#define IDC_OPEN_WITH_PROGRAMS 1001
#define IDC_OPEN_WITH_OTHER 4306

#define IDD_OPEN_WITH_ERROR 1017
#define IDC_OPEN_WITH_COMMAND 1001
#define IDC_OPEN_WITH_REASON 1002
