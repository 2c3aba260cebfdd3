// The ids of the window library's own pictures.
#pragma once

#define IDB_OUTLINE_COLLAPSED 510
#define IDB_OUTLINE_EXPANDED 511

#define IDI_DRAG_FOLDERS 1110
#define IDI_DRAG_FILES 1112
#define IDI_DRAG_MIXED 1114

#define IDC_DROP_SHIFT 1121
#define IDC_DROP_PLAIN 1122
