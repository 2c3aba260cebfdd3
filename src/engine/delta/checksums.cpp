#include "engine/delta/checksums.h"

#include <zlib.h>

#include <cstring>

namespace qov {

namespace {

// 0xFFFF, already reduced: zlib does not fully reduce a start value when given a single byte.
constexpr uint32_t kStartSum = 0xFFFF % kAdlerModulus;

// The second sum counts each byte once for every byte from it to the end. Written as that product, and for a fixed
// length, the loop becomes vector code, several times as fast as zlib's.
uint32_t WholeBlockChecksum(std::span<const uint8_t, kBlockSize> block) {
    static constexpr auto kWeights = [] {
        std::array<int16_t, kBlockSize> weights{};
        for (size_t i = 0; i < kBlockSize; ++i)
            weights[i] = static_cast<int16_t>(kBlockSize - i);
        return weights;
    }();
    static_assert(uint64_t{UINT8_MAX} * kBlockSize * (kBlockSize + 1) / 2 <= INT32_MAX);

    int32_t sum = 0, weighted = 0;
    for (size_t i = 0; i < kBlockSize; ++i) {
        sum += block[i];
        weighted += int16_t{block[i]} * kWeights[i];
    }
    const uint32_t a = (kStartSum + sum) % kAdlerModulus;
    const uint32_t b = (kStartSum + kStartSum * uint32_t{kBlockSize} + weighted) % kAdlerModulus;
    return b << 16 | a;
}

}  // namespace

uint32_t BlockChecksum(ByteView bytes) {
    constexpr uint32_t kStart = kStartSum << 16 | kStartSum;
    if (bytes.size() == kBlockSize)
        return WholeBlockChecksum(bytes.first<kBlockSize>());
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
