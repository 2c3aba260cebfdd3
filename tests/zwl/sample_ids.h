// The ids of the dialogs that the window library is tested with.
#pragma once

#define IDD_SAMPLE 9000
#define IDD_SMALL 9001
#define IDD_PAGE 9002

#define IDC_NAME 100
#define IDC_LEFT 102
#define IDC_RIGHT 104
#define IDC_TREE 106
#define IDC_PLAIN_BOX 107
#define IDC_PATH 108
#define IDC_DRIVES 109
#define IDC_TABLE 110
#define IDC_TABLE_HEADER 111
#define IDC_OUTLINE 112
#define IDC_PANEL 113
#define IDC_PAGE_BUTTON 114

#define IDC_PUSH 4400
#define IDC_TOGGLE 4401
#define IDC_RADIO_1 4402
#define IDC_RADIO_2 4403
#define IDC_GRAYED 4404
