// The window library's start-up, the screen's metrics and the counted allocator behind its records.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace qov {

// What the hello message tells a peer about this machine.
inline constexpr uint8_t kZwlPlatform = 3;

struct ZWLSysInfo {
    uint8_t platform = kZwlPlatform;
    int screenWidth = 0;
    int screenHeight = 0;
    int charWidth = 0;  // The average, in the screen's default font.
    int charHeight = 0;
    int planes = 0;
    int bitsPerPixel = 0;
};

// Filled by ZWLInit. Later changes of the screen are not followed.
extern ZWLSysInfo zwlSysInfo;

// Once, at process attach. Works without a display too.
void ZWLInit(HINSTANCE module, ZWLSysInfo* copy = nullptr);

// The module that holds the dialog templates and the pictures.
HINSTANCE ZWLInstance();

// Zero-filled; null when memory runs out.
void* ZWLAlloc(size_t size);
void ZWLFree(void* block);
int ZWLAllocCount();

}  // namespace qov
