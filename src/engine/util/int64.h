// Sizes and byte totals as messages and shared records hold them.
#pragma once

#include <cstdint>

namespace qov {

// A uint64_t whose high word comes first. It converts both ways, so arithmetic needs nothing of its own.
struct QovInt64 {
    uint32_t high = 0;
    uint32_t low = 0;

    constexpr QovInt64() = default;
    constexpr QovInt64(uint64_t value) : high(static_cast<uint32_t>(value >> 32)), low(static_cast<uint32_t>(value)) {}
    constexpr operator uint64_t() const { return uint64_t{high} << 32 | low; }

    constexpr QovInt64& operator+=(uint64_t value) { return *this = *this + value; }
    constexpr QovInt64& operator-=(uint64_t value) { return *this = *this - value; }
};
static_assert(sizeof(QovInt64) == 8);

template <class Io>
void Marshal(Io& io, QovInt64& m) {
    io(m.high, m.low);
}

// Rounded down; 100 when there is nothing to do.
constexpr uint32_t QovInt64Percent(uint64_t total, uint64_t done) {
    constexpr uint32_t kAll = 100;
    if (total == 0 || done == total)
        return kAll;
    return static_cast<uint32_t>(done <= UINT64_MAX / kAll || total < kAll ? done * kAll / total
                                                                           : done / (total / kAll));
}

}  // namespace qov
