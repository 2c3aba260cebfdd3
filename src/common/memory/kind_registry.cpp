#include "common/memory/kind_registry.h"

#include <atomic>
#include <iterator>

#include "common/threads/lock.h"

namespace qov {
namespace {

constexpr uint8_t kNoKind = 128;
constexpr uint8_t kKindRows[] = {0, 1, 2,       3,       4,       5,       kNoKind, kNoKind,
                                 8, 9, kNoKind, kNoKind, kNoKind, kNoKind, 62,      kNoKind};
constexpr size_t kSegmentedSlot = std::size(kKindRows);
constexpr KJMemKind kNeverSegmented{9};

// Written under the lock and read without it: reallocate is set last and vouches for the other two.
struct Slot {
    std::atomic<decltype(KJMemAllocator::allocate)> allocate;
    std::atomic<decltype(KJMemAllocator::free)> free;
    std::atomic<decltype(KJMemAllocator::reallocate)> reallocate;
};

struct KJMemKindRegistry {
    KJLock lock;
    Slot slots[kSegmentedSlot + 1];
};

constinit KJMemKindRegistry registry{};

size_t RowOf(KJMemKind kind) {
    return static_cast<uint8_t>(kind) % std::size(kKindRows);
}

Slot& SlotOf(KJMemKind kind) {
    return registry.slots[IsSegmented(kind) ? kSegmentedSlot : RowOf(kind)];
}

bool NamesSlot(KJMemKind kind) {
    return kind == KJMemKind::Segmented || IsPlainKind(kind);
}

}  // namespace

bool IsPlainKind(KJMemKind kind) {
    return kKindRows[RowOf(kind)] == static_cast<uint8_t>(kind);
}

void KJMemRegisterKind(KJMemKind kind, const KJMemAllocator& allocator) {
    if (!NamesSlot(kind))
        return;
    const bool complete = allocator.allocate && allocator.free && allocator.reallocate;
    const bool empty = !allocator.allocate && !allocator.free && !allocator.reallocate;
    const KJLockGuard guard(registry.lock);
    Slot& slot = SlotOf(kind);
    if (empty || (complete && !slot.reallocate)) {
        slot.allocate = allocator.allocate;
        slot.free = allocator.free;
        slot.reallocate = allocator.reallocate;
    }
}

bool KJMemKindRegistered(KJMemKind kind) {
    return NamesSlot(kind) && SlotOf(kind).reallocate;
}

KJMemAllocator AllocatorOf(KJMemKind kind) {
    const Slot& slot = SlotOf(kind);
    return {slot.allocate, slot.free, slot.reallocate};
}

void* KJMemKindAlloc(KJMemKind kind, size_t size) {
    if (!IsPlainKind(BaseKind(kind)) || kind == SegmentedKind(kNeverSegmented))
        return nullptr;
    const auto allocate = AllocatorOf(kind).allocate;
    return allocate ? BlockOf(allocate(kind, size)) : nullptr;
}

}  // namespace qov
