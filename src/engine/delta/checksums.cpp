#include "engine/delta/checksums.h"

#include <zlib.h>

#include <cstring>

namespace qov {

uint32_t BlockChecksum(ByteView bytes) {
    // 0xFFFF in both sums, already reduced: zlib does not fully reduce a start value when given a single byte.
    constexpr uint32_t kStart = 0x000E000E;
    return bytes.empty() ? kStart
                         : static_cast<uint32_t>(adler32(kStart, bytes.data(), static_cast<uInt>(bytes.size())));
}

void ByteHistogram::Add(ByteView bytes) {
    const uint8_t* next = bytes.data();
    const uint8_t* const end = next + bytes.size();
    for (uint32_t word; static_cast<size_t>(end - next) >= sizeof word; next += sizeof word) {
        std::memcpy(&word, next, sizeof word);
        ++lanes_[0][word & 0xFF];
        ++lanes_[1][word >> 8 & 0xFF];
        ++lanes_[2][word >> 16 & 0xFF];
        ++lanes_[3][word >> 24];
    }
    for (; next != end; ++next)
        ++lanes_[0][*next];
}

uint32_t ByteHistogram::Checksum() const {
    Counts total{};
    for (const Counts& lane : lanes_) {
        for (size_t value = 0; value < total.size(); ++value)
            total[value] += lane[value];
    }
    return BlockChecksum({reinterpret_cast<const uint8_t*>(total.data()), sizeof total});
}

}  // namespace qov
