#include "zwl/system.h"

#include <commctrl.h>

#include <atomic>
#include <cstdlib>

#include "zwl/drawing.h"

namespace qov {

constinit ZWLSysInfo zwlSysInfo;

namespace {

HINSTANCE moduleInstance;
std::atomic<int> liveBlocks;

// The system font's cell, for a process whose screen cannot be asked.
constexpr SIZE kFallbackCharacter{7, 16};

}  // namespace

void ZWLInit(HINSTANCE module, ZWLSysInfo* copy) {
    moduleInstance = module;
    InitCommonControls();

    const ZWLDC screen = ZWLBeginPaint(nullptr);
    TEXTMETRICA text{.tmHeight = kFallbackCharacter.cy, .tmAveCharWidth = kFallbackCharacter.cx};
    GetTextMetricsA(screen.get(), &text);
    zwlSysInfo = {.screenWidth = GetSystemMetrics(SM_CXSCREEN),
                  .screenHeight = GetSystemMetrics(SM_CYSCREEN),
                  .charWidth = text.tmAveCharWidth,
                  .charHeight = text.tmHeight + text.tmExternalLeading,
                  .planes = GetDeviceCaps(screen.get(), PLANES),
                  .bitsPerPixel = GetDeviceCaps(screen.get(), BITSPIXEL)};
    if (copy)
        *copy = zwlSysInfo;
}

HINSTANCE ZWLInstance() {
    return moduleInstance ? moduleInstance : GetModuleHandleA(nullptr);
}

void* ZWLAlloc(size_t size) {
    void* block = std::calloc(1, size);
    if (block)
        ++liveBlocks;
    return block;
}

void ZWLFree(void* block) {
    if (block)
        --liveBlocks;
    std::free(block);
}

int ZWLAllocCount() {
    return liveBlocks;
}

}  // namespace qov
