#include "common/memory/move_heap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/memory/kind_registry.h"

namespace qov {
namespace {

constexpr uint8_t kInNoTable = 255;
constexpr uint32_t kGranule = 4;
constexpr uint32_t kMaxDataSize = 65520;

#pragma pack(push, 1)
struct Block {
    uint32_t next;  // distance to the next header; the chain ends in this field alone, holding 0
    uint16_t used;  // with the header; 0 in the placeholder that stands for free space at the start
    void** handle;
    uint8_t segmentIndex;
    uint8_t padding;

    Block* At(uint32_t offset) { return reinterpret_cast<Block*>(reinterpret_cast<std::byte*>(this) + offset); }
    void* Data() { return this + 1; }
    uint32_t FreeBytes() const { return next - used; }
};
#pragma pack(pop)
static_assert(sizeof(Block) == 12);

Block* First(void* segment) {
    return static_cast<Block*>(segment);
}

Block* HeaderOf(void* data) {
    return static_cast<Block*>(data) - 1;
}

bool IsTable(void* heap) {
    return IsSegmented(*TagOf(heap));
}

uint32_t Need(uint16_t size) {
    return (size + kGranule - 1) / kGranule * kGranule + sizeof(Block);
}

Block* FirstFit(void* segment, uint32_t need) {
    for (Block* block = First(segment); block->next != 0; block = block->At(block->next)) {
        if (block->FreeBytes() >= need)
            return block;
    }
    return nullptr;
}

bool AllocInSegment(void* segment, uint16_t size, void*& handle, uint8_t segmentIndex) {
    const uint32_t need = Need(size);
    Block* host = FirstFit(segment, need);
    if (!host && KJMoveHeapFreeTotal(segment) >= need) {
        KJMoveHeapCompact(segment);
        host = FirstFit(segment, need);
    }
    if (!host)
        return false;
    const uint32_t freeBytes = host->FreeBytes();
    host->next = host->used;
    Block* const block = host->At(host->used);
    *block = {freeBytes, static_cast<uint16_t>(need), &handle, segmentIndex, 0};
    handle = block->Data();
    return true;
}

bool KJMoveHeapAllocSeg(void* table, uint16_t size, void*& handle) {
    const auto rows = SegmentRows(table);
    const auto row = std::ranges::max_element(rows, {}, &KJSegmentRow::freeBytes);
    if (size == 0 || row == rows.end() || Need(size) >= row->freeBytes)
        return false;
    if (!AllocInSegment(row->segment, size, handle, static_cast<uint8_t>(row - rows.begin())))
        return false;
    row->freeBytes -= Need(size);
    return true;
}

bool KJMoveHeapFreeInSegment(void* segment, void* data) {
    Block* previous = nullptr;
    for (Block* block = First(segment); block->next != 0; previous = std::exchange(block, block->At(block->next))) {
        if (block->Data() != data || block->used == 0)
            continue;
        *block->handle = nullptr;
        if (previous)
            previous->next += block->next;
        else
            block->used = 0;
        return true;
    }
    return false;
}

}  // namespace

std::span<KJSegmentRow> SegmentRows(void* table) {
    const std::span rows(static_cast<KJSegmentRow*>(table), kMaxSegments);
    return {rows.begin(), std::ranges::find(rows, nullptr, &KJSegmentRow::segment)};
}

void KJMoveHeapInitSegment(void* segment, uint32_t size) {
    if (IsTable(segment) || size < sizeof(Block) + sizeof(Block::next))
        return;
    Block* const placeholder = First(segment);
    *placeholder = {size - sizeof(Block::next), 0, nullptr, kInNoTable, 0};
    placeholder->At(placeholder->next)->next = 0;
}

uint32_t KJMoveHeapFreeTotal(void* heap) {
    uint32_t total = 0;
    if (IsTable(heap)) {
        for (const KJSegmentRow& row : SegmentRows(heap))
            total += row.freeBytes;
    } else {
        for (Block* block = First(heap); block->next != 0; block = block->At(block->next))
            total += block->FreeBytes();
    }
    return total;
}

bool KJMoveHeapAlloc(void* heap, uint16_t size, void*& handle) {
    handle = nullptr;
    if (size > kMaxDataSize)
        return false;
    return IsTable(heap) ? KJMoveHeapAllocSeg(heap, size, handle) : AllocInSegment(heap, size, handle, kInNoTable);
}

bool KJMoveHeapFree(void* heap, void* data) {
    if (!data)
        return false;
    if (!IsTable(heap))
        return KJMoveHeapFreeInSegment(heap, data);
    const auto rows = SegmentRows(heap);
    const Block header = *HeaderOf(data);
    if (header.segmentIndex >= rows.size() || !KJMoveHeapFreeInSegment(rows[header.segmentIndex].segment, data))
        return false;
    rows[header.segmentIndex].freeBytes += header.used;
    return true;
}

void KJMoveHeapCompact(void* segment) {
    Block* target = First(segment);
    Block* last = nullptr;
    uint32_t gathered = 0;
    for (Block* block = First(segment); block->next != 0;) {
        const Block header = *block;
        if (header.used != 0) {
            std::memmove(target, block, header.used);
            target->next = header.used;
            *header.handle = target->Data();
            last = std::exchange(target, target->At(header.used));
        }
        gathered += header.FreeBytes();
        block = block->At(header.next);
    }
    if (last)
        last->next += gathered;
}

void* KJMoveHeapSwap(void*& first, void*& second) {
    std::swap(first, second);
    for (void** handle : {&first, &second}) {
        if (*handle)
            HeaderOf(*handle)->handle = handle;
    }
    return second;
}

}  // namespace qov
