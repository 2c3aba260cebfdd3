// A sub-heap whose blocks may move: each is reached through a handle, a pointer variable that the heap keeps true.
// A "heap" here is a tagged block: one segment, or a segmented block's table of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qov {

constexpr size_t kSegmentSize = 87296;
constexpr size_t kMaxSegments = 255;

// A segment table ends at the first row without a segment.
struct KJSegmentRow {
    void* segment;
    uint32_t freeBytes;
};

std::span<KJSegmentRow> SegmentRows(void* table);

// Makes a block of that size an empty segment. A segment table is left alone.
void KJMoveHeapInitSegment(void* segment, uint32_t size);

uint32_t KJMoveHeapFreeTotal(void* heap);

// May move the heap's other blocks. The handle is null after a failure, and must stay where it is until freed.
[[nodiscard]] bool KJMoveHeapAlloc(void* heap, uint16_t size, void*& handle);

// Clears the block's handle. False when the heap has no such block.
bool KJMoveHeapFree(void* heap, void* data);

// Gathers a segment's free space at its end.
void KJMoveHeapCompact(void* segment);

// Lets two handles trade their blocks; returns what the first held.
void* KJMoveHeapSwap(void*& first, void*& second);

}  // namespace qov
