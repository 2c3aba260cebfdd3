#include "qov/memory.h"

#include <cstdint>
#include <cstdlib>

#include "common/memory/kind_registry.h"
#include "common/memory/memory.h"
#include "common/memory/move_heap.h"

namespace qov {
namespace {

// Standard blocks: four zero bytes, the kind, three zero bytes, the data.
constexpr size_t kHeaderSize = 8;
constexpr size_t kTagOffset = kHeaderSize - kKindByteDistance;
constexpr size_t kSizeLimit = SIZE_MAX - kHeaderSize;

KJMemKind* Tag(void* start, size_t offset, KJMemKind kind) {
    if (!start)
        return nullptr;
    KJMemKind* const tag = static_cast<KJMemKind*>(start) + offset;
    *tag = kind;
    return tag;
}

KJMemKind* KJMemStdAlloc(KJMemKind kind, size_t size) {
    return size <= kSizeLimit ? Tag(std::calloc(size + kHeaderSize, 1), kTagOffset, kind) : nullptr;
}

bool KJMemStdFree(KJMemKind kind, KJMemKind* tag) {
    if (!IsPlainKind(kind))
        return false;
    std::free(tag - kTagOffset);
    return true;
}

KJMemKind* KJMemStdRealloc(KJMemKind kind, KJMemKind* tag, size_t size) {
    if (!IsPlainKind(kind) || size > kSizeLimit)
        return nullptr;
    return Tag(std::realloc(tag - kTagOffset, size + kHeaderSize), kTagOffset, kind);
}

// Layered blocks: a Record block whose data starts with a second, longer header.
constexpr size_t kLayerSize = 24;
constexpr size_t kLayerTagOffset = kLayerSize - kKindByteDistance;

void* RecordAround(KJMemKind kind, KJMemKind* tag) {
    void* const record = tag - kLayerTagOffset;
    return kind == KJMemKind::Layered && *TagOf(record) == KJMemKind::Record ? record : nullptr;
}

KJMemKind* KJMemLayeredAlloc(KJMemKind kind, size_t size) {
    if (size > SIZE_MAX - kLayerSize)
        return nullptr;
    return Tag(KJMemAlloc(size + kLayerSize, KJMemKind::Record), kLayerTagOffset, kind);
}

bool KJMemLayeredFree(KJMemKind kind, KJMemKind* tag) {
    return KJMemFree(RecordAround(kind, tag));
}

KJMemKind* KJMemLayeredRealloc(KJMemKind kind, KJMemKind* tag, size_t size) {
    void* const record = RecordAround(kind, tag);
    if (!record || size > SIZE_MAX - kLayerSize)
        return nullptr;
    return Tag(KJMemRealloc(record, size + kLayerSize), kLayerTagOffset, kind);
}

// Segmented blocks: a table of moveable-heap segments, all of the base kind.
bool KJMemSegFree(KJMemKind kind, KJMemKind* tag) {
    *tag = BaseKind(kind);
    bool freed = true;
    for (KJSegmentRow& row : SegmentRows(BlockOf(tag)))
        freed = KJMemFreeAndClear(&row.segment) && freed;
    return KJMemFree(BlockOf(tag)) && freed;
}

KJMemKind* KJMemSegAlloc(KJMemKind kind, size_t count) {
    if (count > kMaxSegments)
        return nullptr;
    QovPtr<KJSegmentRow[]> table(
        static_cast<KJSegmentRow*>(KJMemKindAlloc(BaseKind(kind), (kMaxSegments + 1) * sizeof(KJSegmentRow))));
    if (!table)
        return nullptr;
    *TagOf(table.get()) = kind;
    for (size_t row = 0; row < count; ++row) {
        void* const segment = KJMemKindAlloc(BaseKind(kind), kSegmentSize);
        if (!segment)
            return nullptr;
        KJMoveHeapInitSegment(segment, kSegmentSize);
        table[row] = {segment, KJMoveHeapFreeTotal(segment)};
    }
    return TagOf(table.release());
}

KJMemKind* KJMemSegRealloc(KJMemKind, KJMemKind*, size_t) {
    return nullptr;
}

void Ensure(KJMemKind kind, const KJMemAllocator& allocator) {
    if (!KJMemKindRegistered(kind))
        KJMemRegisterKind(kind, allocator);
}

void KJMemEnsureStd() {
    using enum KJMemKind;
    for (const KJMemKind kind : {Control, General, Record, Resized, Library})
        Ensure(kind, {KJMemStdAlloc, KJMemStdFree, KJMemStdRealloc});
}

// The block is about to be released or moved: it must not look alive at its old address.
KJMemKind Untag(KJMemKind* tag) {
    return IsPlainKind(*tag) ? std::exchange(*tag, KJMemKind::Freed) : *tag;
}

}  // namespace

void* KJMemAlloc(size_t size, KJMemKind kind) {
    KJMemEnsureStd();
    Ensure(KJMemKind::Layered, {KJMemLayeredAlloc, KJMemLayeredFree, KJMemLayeredRealloc});
    Ensure(KJMemKind::Segmented, {KJMemSegAlloc, KJMemSegFree, KJMemSegRealloc});
    return KJMemKindAlloc(kind, size);
}

void* KJMemRealloc(void* block, size_t size) {
    if (!block)
        return KJMemAlloc(size, KJMemKind::Resized);
    KJMemKind* const tag = TagOf(block);
    const auto reallocate = AllocatorOf(*tag).reallocate;
    if (!reallocate)
        return nullptr;
    const KJMemKind kind = Untag(tag);
    KJMemKind* const moved = reallocate(kind, tag, size);
    if (!moved)
        *tag = kind;
    return BlockOf(moved);
}

bool KJMemFree(void* block) {
    if (!block)
        return false;
    KJMemKind* const tag = TagOf(block);
    const auto free = AllocatorOf(*tag).free;
    return free && free(Untag(tag), tag);
}

}  // namespace qov

void* QOV_CALL QovMemoryAlloc(uint32_t size, uint8_t kind) {
    return qov::KJMemAlloc(size, qov::KJMemKind{kind});
}
