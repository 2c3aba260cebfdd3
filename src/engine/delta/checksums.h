// The checksums by which the two ends of a transfer compare blocks and whole files.
#pragma once

#include <array>
#include <cstdint>

#include "common/basics/bytes.h"
#include "engine/wire/file_messages.h"

namespace qov {

constexpr size_t kBlockSize = 4096;

constexpr uint64_t BlockCount(uint64_t size) {
    return size / kBlockSize + (size % kBlockSize != 0 ? 1 : 0);
}

constexpr int32_t kAdlerModulus = 65521;

// Adler-32, with both sums starting at 0xFFFF.
uint32_t BlockChecksum(ByteView bytes);

// No bytes have this checksum. A sender that could not read its file ends with it, so that the receiver's check fails.
constexpr uint32_t kImpossibleChecksum = 0xFFFFFFFF;

// Four bytes from fixed places; a blank for each that the block is too short for.
inline uint32_t FTDeltaSample(ByteView block) {
    constexpr std::array<size_t, 4> kPlacesLastFirst = {4016, 2094, 63, 0};
    uint32_t sample = 0;
    for (const size_t place : kPlacesLastFirst)
        sample = sample << 8 | (place < block.size() ? block[place] : uint8_t{' '});
    return sample;
}

inline BlockSignature SignatureOf(ByteView block) {
    return {BlockChecksum(block), FTDeltaSample(block)};
}

// The checksum of a window of one block that slides along a file.
class RollingChecksum {
public:
    explicit RollingChecksum(uint32_t checksum)
        : a_(static_cast<int32_t>(checksum & 0xFFFF)), b_(static_cast<int32_t>(checksum >> 16)) {}

    uint32_t Value() const { return static_cast<uint32_t>(b_) << 16 | static_cast<uint32_t>(a_); }

    // Moves one byte on. This runs for every byte that matches nothing, so it neither divides nor branches.
    void FTDeltaRollSum(uint8_t out, uint8_t in) {
        a_ = Lift(a_ + Lift(in - out) - kAdlerModulus);
        b_ = Lift(b_ + Lift(a_ - kWeights[out]) - kAdlerModulus);
    }

private:
    // What each byte value takes out of the second sum as it leaves, with the share of the first sum's start value.
    static constexpr std::array<int32_t, 256> kWeights = [] {
        std::array<int32_t, 256> weights{};
        for (size_t byte = 0; byte < weights.size(); ++byte)
            weights[byte] = static_cast<int32_t>((kBlockSize * byte + 0xFFFF) % kAdlerModulus);
        return weights;
    }();

    // Adds the modulus to a negative number.
    static constexpr int32_t Lift(int32_t value) { return value + (value >> 31 & kAdlerModulus); }

    int32_t a_;
    int32_t b_;
};

// How often each byte value occurs in a file. The checksum of these counts is the file's checksum.
class ByteHistogram {
public:
    void Add(ByteView bytes);
    uint32_t Checksum() const;

private:
    using Counts = std::array<uint32_t, 256>;

    // Neighbouring bytes count in different tables, so that equal ones do not wait for each other.
    std::array<Counts, 4> lanes_{};
};

}  // namespace qov
