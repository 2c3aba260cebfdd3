// Which allocator serves which kind of block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/memory/memory.h"

namespace qov {

constexpr size_t kKindByteDistance = 4;

// The kind byte of a block, and the way back. Allocators deal in the address of that byte, called the tag.
inline KJMemKind* TagOf(void* block) {
    return static_cast<KJMemKind*>(block) - kKindByteDistance;
}

inline void* BlockOf(KJMemKind* tag) {
    return tag ? tag + kKindByteDistance : nullptr;
}

constexpr KJMemKind SegmentedKind(KJMemKind base) {
    return static_cast<KJMemKind>(static_cast<uint8_t>(base) | static_cast<uint8_t>(KJMemKind::Segmented));
}

constexpr KJMemKind BaseKind(KJMemKind kind) {
    return static_cast<KJMemKind>(static_cast<uint8_t>(kind) & ~static_cast<uint8_t>(KJMemKind::Segmented));
}

constexpr bool IsSegmented(KJMemKind kind) {
    return kind != BaseKind(kind);
}

// Whether the kind table has a row for this kind. A segmented kind has none of its own.
bool IsPlainKind(KJMemKind kind);

struct KJMemAllocator {
    KJMemKind* (*allocate)(KJMemKind kind, size_t size) = nullptr;
    bool (*free)(KJMemKind kind, KJMemKind* tag) = nullptr;
    KJMemKind* (*reallocate)(KJMemKind kind, KJMemKind* tag, size_t size) = nullptr;
};

// A complete allocator takes a free slot, an empty one frees the slot, and any other is ignored.
// KJMemKind::Segmented stands for all segmented kinds.
void KJMemRegisterKind(KJMemKind kind, const KJMemAllocator& allocator);
bool KJMemKindRegistered(KJMemKind kind);

// The allocator of a kind's slot; empty when there is none.
KJMemAllocator AllocatorOf(KJMemKind kind);

// Allocates through what is registered; null for an invalid kind and for an empty slot.
[[nodiscard]] void* KJMemKindAlloc(KJMemKind kind, size_t size);

}  // namespace qov
