// Zero-filled blocks that carry their allocation kind: the memory that crosses between module and application.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace qov {

// The byte four bytes in front of a block's data.
enum class KJMemKind : uint8_t {
    Freed = 0,
    Control = 1,  // transport control blocks
    General = 2,
    Layered = 3,  // wrapped in a Record block
    Resized = 4,  // made by reallocating a null pointer
    Record = 5,
    Library = 62,
    Segmented = 128,  // added to a base kind: a table of moveable-heap segments, whose "size" is their number
};

// Null for an unknown kind or when memory is short.
[[nodiscard]] void* KJMemAlloc(size_t size, KJMemKind kind);

// The grown part is not zeroed. On failure the result is null and the block is as it was.
[[nodiscard]] void* KJMemRealloc(void* block, size_t size);

// False for null and for a kind that cannot be freed.
bool KJMemFree(void* block);

template <class T>
bool KJMemFreeAndClear(T** holder) {
    return holder != nullptr && KJMemFree(std::exchange(*holder, nullptr));
}

[[nodiscard]] inline void* QovAlloc(size_t size, KJMemKind kind = KJMemKind::Record) {
    return KJMemAlloc(size, kind);
}

// Clears the holder, so freeing through it again is harmless. Other copies of the pointer are dead.
template <class T>
bool QovFree(T** holder) {
    KJMemFreeAndClear(holder);
    return true;
}

struct QovDeleter {
    void operator()(void* block) const { KJMemFree(block); }
};

// Owns a block from QovAlloc or QovMemoryAlloc. No destructor is run: blocks hold plain records.
template <class T>
using QovPtr = std::unique_ptr<T, QovDeleter>;

// A zero-filled record, or null.
template <class T>
[[nodiscard]] QovPtr<T> QovMake(KJMemKind kind = KJMemKind::Record) {
    static_assert(std::is_trivially_copyable_v<T>);
    return QovPtr<T>(static_cast<T*>(QovAlloc(sizeof(T), kind)));
}

}  // namespace qov
