// The ids of the shared dialogs, their controls and the step icons.
#pragma once

#define IDD_DEBUG 1008
#define IDC_DEBUG_LINES 1001

#define IDD_MESSAGE 1042
#define IDD_SECURITY_MESSAGE 1045
#define IDC_MESSAGE_TEXT 1000
