// The debug window that file manager and script editor share, and two line writers for developers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "common/basics/strings.h"

namespace qov {

// A modeless child dialog of `parent` that closes with it. It is hidden unless the profile says ShowDebug.
HWND OpenDebugWindow(HWND parent);
bool HasDebugWindow();

// Appends a line to the debug window that was opened last, if it is still there.
QOV_PRINTF(1, 2) void DebugPrintf(const char* format, ...);

// Writes the bytes to the trace.
void BrowseTraceHex(std::span<const uint8_t> data);

}  // namespace qov
