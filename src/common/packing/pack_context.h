// The model that the adaptive packing methods carry from one call to the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qov {

constexpr uint16_t kPackContextMagic = 0x62A6;

#pragma pack(push, 1)

// A run of ranks that share a code prefix.
struct KJPackGroup {
    uint8_t index;
    uint8_t codeLength;  // of prefix and offset together
    uint16_t mask;       // of the offset within the group
    uint16_t base;       // the first rank
    uint16_t counter;    // round-robin position for promotions into the group
    uint16_t code;       // of the first rank
    uint8_t prefixMask;  // at the top of the byte, like prefixBits
    uint8_t prefixBits;
    uint8_t prefixLength;
};

// Recently seen values by rank. The last group is the escape: one extra rank that receives each new value.
template <class Value, size_t Groups, size_t Ranks>
struct KJPackModel {
    static constexpr size_t kEscapeGroup = Groups - 1;
    static constexpr size_t kEscapeRank = Ranks;

    KJPackGroup groups[Groups + 1];  // and an end record
    Value table[Ranks + 1];
};

struct KJPackContext {
    uint16_t magic;
    KJPackModel<uint8_t, 6, 94> bytes;
    KJPackModel<uint16_t, 4, 140> words;
    KJPackModel<uint32_t, 5, 312> longs;
};

#pragma pack(pop)

static_assert(sizeof(KJPackGroup) == 13);
static_assert(sizeof(KJPackContext) == 1865);

constexpr uint16_t KJPackContextSize() {
    return sizeof(KJPackContext);
}

// Marks the context and resets its model; returns its argument, which may be null.
KJPackContext* KJPackContextInit(KJPackContext* context);

}  // namespace qov
