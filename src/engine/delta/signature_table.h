// What the sending side knows of the file that the receiving side already has: a signature for each block.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/delta/checksums.h"

namespace qov {

// Time and memory are bounded whatever a peer sends: a block that does not fit is merely never matched.
class SignatureTable {
public:
    explicit SignatureTable(uint64_t existingSize);

    // Blocks are numbered by their position in the file, equal ones included.
    void FTDeltaAddSignatures(const DeltaSignaturesMsg& batch);

    // The cheap first test: false for nearly every checksum that no block has.
    bool MayHold(uint32_t checksum) const {
        const uint32_t bit = FilterBit(checksum);
        return (filter_[bit / kFilterWordBits] >> bit % kFilterWordBits & 1) != 0;
    }

    // A whole block with this signature. Among equal ones it is `preferred`, so that a run goes on.
    std::optional<uint32_t> Find(const BlockSignature& signature, uint32_t preferred) const;

    // The number of the file's short last block, if `bytes` are like it.
    std::optional<uint32_t> FTDeltaTailMatch(ByteView bytes) const;

private:
    static constexpr uint32_t kFilterWordBits = 32;
    static constexpr uint32_t kScramble = 0x9E3779B1;

    struct ShortBlock {
        uint32_t number;
        uint32_t length;
        BlockSignature signature;
    };

    uint32_t FilterBit(uint32_t checksum) const { return checksum * kScramble >> filterShift_; }

    // The slot that holds this signature, or the free one where it belongs.
    std::optional<size_t> SlotFor(const BlockSignature& signature) const;
    void Insert(const BlockSignature& signature);

    size_t capacity_;
    unsigned slotShift_;
    unsigned filterShift_;
    std::vector<BlockSignature> blocks_;
    std::vector<uint32_t> slots_;  // block numbers, by signature; at most half full
    std::vector<uint32_t> filter_;
    uint32_t described_ = 0;
    std::optional<ShortBlock> shortBlock_;
};

}  // namespace qov
