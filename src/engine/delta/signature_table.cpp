#include "engine/delta/signature_table.h"

#include <algorithm>
#include <bit>

namespace qov {
namespace {

constexpr uint64_t kMaxBlocks = 1 << 18;  // the first GiB, which is more than a delta transfer sends
constexpr size_t kMinSlots = 256;
constexpr size_t kFilterBitsPerSlot = 32;
constexpr size_t kMaxProbes = 64;
constexpr uint32_t kFreeSlot = UINT32_MAX;

size_t SlotCount(size_t capacity) {
    return std::max(kMinSlots, std::bit_ceil(2 * capacity));
}

// The shift that leaves an index below `count`, a power of two, of a 32-bit hash.
unsigned ShiftFor(size_t count) {
    return static_cast<unsigned>(std::countl_zero(static_cast<uint32_t>(count - 1)));
}

}  // namespace

SignatureTable::SignatureTable(uint64_t existingSize)
    : capacity_(static_cast<size_t>(std::min(existingSize / kBlockSize, kMaxBlocks))),
      slotShift_(ShiftFor(SlotCount(capacity_))),
      filterShift_(ShiftFor(SlotCount(capacity_) * kFilterBitsPerSlot)),
      slots_(SlotCount(capacity_), kFreeSlot),
      filter_(SlotCount(capacity_) * kFilterBitsPerSlot / kFilterWordBits) {
    blocks_.reserve(capacity_);
}

void SignatureTable::FTDeltaAddSignatures(const DeltaSignaturesMsg& batch) {
    for (const BlockSignature& signature : batch.blocks) {
        if (shortBlock_)
            return;
        if (&signature == &batch.blocks.back() && batch.lastBlockLength != kBlockSize)
            shortBlock_ = {described_, batch.lastBlockLength, signature};
        else if (blocks_.size() < capacity_)
            Insert(signature);
        ++described_;
    }
}

std::optional<uint32_t> SignatureTable::Find(const BlockSignature& signature, uint32_t preferred) const {
    if (preferred < blocks_.size() && blocks_[preferred] == signature)
        return preferred;
    const std::optional<size_t> slot = SlotFor(signature);
    return slot && slots_[*slot] != kFreeSlot ? std::optional(slots_[*slot]) : std::nullopt;
}

std::optional<uint32_t> SignatureTable::FTDeltaTailMatch(ByteView bytes) const {
    if (shortBlock_ && shortBlock_->length == bytes.size() && shortBlock_->signature == SignatureOf(bytes))
        return shortBlock_->number;
    return std::nullopt;
}

std::optional<size_t> SignatureTable::SlotFor(const BlockSignature& signature) const {
    // The sample is part of the key, so that many blocks of one checksum still spread out.
    const uint32_t hash = (std::rotl(signature.checksum * kScramble, 16) ^ signature.sample) * kScramble;
    for (size_t probe = 0; probe < kMaxProbes; ++probe) {
        const size_t slot = ((hash >> slotShift_) + probe) & (slots_.size() - 1);
        if (slots_[slot] == kFreeSlot || blocks_[slots_[slot]] == signature)
            return slot;
    }
    return std::nullopt;
}

void SignatureTable::Insert(const BlockSignature& signature) {
    if (const std::optional<size_t> slot = SlotFor(signature); slot && slots_[*slot] == kFreeSlot)
        slots_[*slot] = static_cast<uint32_t>(blocks_.size());
    blocks_.push_back(signature);
    const uint32_t bit = FilterBit(signature.checksum);
    filter_[bit / kFilterWordBits] |= 1u << bit % kFilterWordBits;
}

}  // namespace qov
