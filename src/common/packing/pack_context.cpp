#include "common/packing/pack_context.h"

#include <climits>
#include <initializer_list>

namespace qov {
namespace {

struct GroupShape {
    unsigned prefix;
    unsigned prefixLength;
    unsigned offsetBits;
};

template <class Model>
constexpr Model MakeModel(std::initializer_list<GroupShape> shapes) {
    Model model{};
    uint8_t index = 0;
    uint16_t base = 0;
    for (const auto& [prefix, prefixLength, offsetBits] : shapes) {
        const unsigned toTop = CHAR_BIT - prefixLength;
        const auto ranks = static_cast<uint16_t>(1u << offsetBits);
        model.groups[index] = {.index = index,
                               .codeLength = static_cast<uint8_t>(prefixLength + offsetBits),
                               .mask = static_cast<uint16_t>(ranks - 1),
                               .base = base,
                               .counter = 0,
                               .code = static_cast<uint16_t>(prefix << offsetBits),
                               .prefixMask = static_cast<uint8_t>(UINT8_MAX << toTop),
                               .prefixBits = static_cast<uint8_t>(prefix << toTop),
                               .prefixLength = static_cast<uint8_t>(prefixLength)};
        ++index;
        base += ranks;
    }
    model.groups[index].index = index;
    model.groups[index].base = base;
    return model;
}

// Each model's prefixes form a complete code: every bit pattern starts exactly one group.
constexpr KJPackContext kFresh = {
    kPackContextMagic,
    MakeModel<decltype(KJPackContext::bytes)>(
        {{0b00, 2, 1}, {0b10, 2, 2}, {0b110, 3, 3}, {0b010, 3, 4}, {0b011, 3, 6}, {0b111, 3, 0}}),
    MakeModel<decltype(KJPackContext::words)>({{0b00, 2, 2}, {0b10, 2, 3}, {0b01, 2, 7}, {0b11, 2, 0}}),
    MakeModel<decltype(KJPackContext::longs)>({{0b00, 2, 3}, {0b10, 2, 4}, {0b010, 3, 5}, {0b011, 3, 8}, {0b11, 2, 0}}),
};

template <class Model>
constexpr bool GroupsFillTable(const Model& model) {
    return model.groups[Model::kEscapeGroup].base == Model::kEscapeRank;
}
static_assert(GroupsFillTable(kFresh.bytes) && GroupsFillTable(kFresh.words) && GroupsFillTable(kFresh.longs));

}  // namespace

KJPackContext* KJPackContextInit(KJPackContext* context) {
    if (context)
        *context = kFresh;
    return context;
}

}  // namespace qov
