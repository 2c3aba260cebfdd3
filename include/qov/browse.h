// The two-pane file manager between this machine and a connected one.
#pragma once

#include <windows.h>

#include "qov/api.h"

#pragma pack(push, 1)

// Opens the file manager. An application also answers a script's connect request with this block, which must then
// come from QovMemoryAlloc.
typedef struct QovBrowseParams {
    uint16_t reserved;
    HWND parent;

    // Posted when the window has gone, unless notifyMessage is 0. notifyLParam is also the context with which the
    // panes' last folders are reported.
    HWND notifyWindow;
    uint32_t notifyMessage;
    uint32_t notifyWParam;
    uint32_t notifyLParam;

    // Transport addresses. This machine is "QOV-LOCAL".
    char localAddress[33];
    char remoteAddress[33];

    // What the user calls the two machines.
    char localName[256];
    char remoteName[256];

    // 1 asks for no compression, 3 and 4 for the most, anything else for a little.
    uint8_t localCompression;
    uint8_t remoteCompression;

    // The encryption values of the panes' links and of the transfers' links; 0 asks for none.
    uint32_t localParam;
    uint32_t remoteParam;
    uint32_t encryption1;
    uint32_t encryption2;

    // The folders that the panes open first. An empty one stands for the root of the system drive.
    char localStartPath[256];
    char remoteStartPath[256];
} QovBrowseParams;

#pragma pack(pop)

QOV_ASSERT_SIZE(QovBrowseParams, 1130);
QOV_ASSERT_OFFSET(QovBrowseParams, parent, 2);
QOV_ASSERT_OFFSET(QovBrowseParams, notifyLParam, 18);
QOV_ASSERT_OFFSET(QovBrowseParams, localAddress, 22);
QOV_ASSERT_OFFSET(QovBrowseParams, remoteAddress, 55);
QOV_ASSERT_OFFSET(QovBrowseParams, localName, 88);
QOV_ASSERT_OFFSET(QovBrowseParams, localCompression, 600);
QOV_ASSERT_OFFSET(QovBrowseParams, encryption1, 610);
QOV_ASSERT_OFFSET(QovBrowseParams, localStartPath, 618);
QOV_ASSERT_OFFSET(QovBrowseParams, remoteStartPath, 874);

// Opens the modeless window and returns it, or NULL. The block is copied. The caller's message loop must pass its
// messages through ZWLIsDialogMessage.
QOV_API HWND QOV_CALL QovBrowseDialog(const QovBrowseParams* params);

// A number that changes whenever the remote machine has sent the window something other than a keep-alive, or -1 when
// `window` is no file manager or its transfer has no link yet.
QOV_API int32_t QOV_CALL QovBrowseStamp(HWND window);
