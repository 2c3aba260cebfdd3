// Each value is sent as its rank in a table of recent values, and moves one group of ranks up whenever it is used.
// A new value is announced by the escape code and sent in halves through the next narrower model.
#include <climits>
#include <type_traits>

#include "common/basics/bytes.h"
#include "common/packing/codecs.h"

namespace qov {
namespace {

// Both bit streams run from the top of each byte.
class BitWriter {
public:
    explicit BitWriter(ByteWriter& out) : out_(out) {}

    void Put(unsigned bits, unsigned count) {
        window_ = window_ << count | bits;
        for (pending_ += count; pending_ >= CHAR_BIT; pending_ -= CHAR_BIT)
            out_(static_cast<uint8_t>(window_ >> (pending_ - CHAR_BIT)));
    }

    void Flush() { Put(0, (CHAR_BIT - pending_) % CHAR_BIT); }

private:
    ByteWriter& out_;
    uint32_t window_ = 0;
    unsigned pending_ = 0;
};

// Supplies zeros past the end of its bytes.
class BitReader {
public:
    explicit BitReader(ByteReader& in) : in_(in) {}

    unsigned Peek(unsigned count) {
        for (; pending_ < count; pending_ += CHAR_BIT)
            window_ = window_ << CHAR_BIT | in_.read<uint8_t>();
        return window_ >> (pending_ - count) & ((1u << count) - 1);
    }

    unsigned Take(unsigned count) {
        const unsigned bits = Peek(count);
        pending_ -= count;
        return bits;
    }

private:
    ByteReader& in_;
    uint32_t window_ = 0;
    unsigned pending_ = 0;
};

template <class Value>
using Half = std::conditional_t<sizeof(Value) == sizeof(uint32_t), uint16_t, uint8_t>;
template <class Value>
constexpr unsigned kHalfBits = sizeof(Half<Value>) * CHAR_BIT;

template <class Value>
auto& ModelOf(KJPackContext& context) {
    if constexpr (sizeof(Value) == sizeof(uint32_t))
        return context.longs;
    else if constexpr (sizeof(Value) == sizeof(uint16_t))
        return context.words;
    else
        return context.bytes;
}

template <class Model>
void Promote(Model& model, size_t group, size_t rank) {
    if (group == 0) {
        model.groups[0].counter = static_cast<uint16_t>(rank);
        return;
    }
    KJPackGroup& above = model.groups[group - 1];
    above.counter = (above.counter + 1) & above.mask;
    // Not std::swap: a reference to a packed entry would be misaligned.
    const auto displaced = model.table[above.base + above.counter];
    model.table[above.base + above.counter] = model.table[rank];
    model.table[rank] = displaced;
}

template <class Value>
void Encode(KJPackContext& context, BitWriter& bits, Value value) {
    auto& model = ModelOf<Value>(context);
    size_t rank = 0;
    while (rank < model.kEscapeRank && model.table[rank] != value)
        ++rank;
    size_t group = 0;
    while (model.groups[group + 1].base <= rank)
        ++group;
    const KJPackGroup& shape = model.groups[group];
    bits.Put(shape.code | static_cast<unsigned>(rank - shape.base), shape.codeLength);

    if (group == model.kEscapeGroup) {
        model.table[rank] = value;
        if constexpr (sizeof(Value) == 1) {
            bits.Put(value, CHAR_BIT);
        } else {
            Encode(context, bits, static_cast<Half<Value>>(value));
            Encode(context, bits, static_cast<Half<Value>>(value >> kHalfBits<Value>));
        }
    }
    Promote(model, group, rank);
}

template <class Value>
Value Decode(KJPackContext& context, BitReader& bits) {
    auto& model = ModelOf<Value>(context);
    const unsigned ahead = bits.Peek(CHAR_BIT);
    size_t group = 0;
    while (group < model.kEscapeGroup && (ahead & model.groups[group].prefixMask) != model.groups[group].prefixBits)
        ++group;
    const KJPackGroup& shape = model.groups[group];
    const size_t rank = shape.base + (bits.Take(shape.codeLength) & shape.mask);

    if (group == model.kEscapeGroup) {
        if constexpr (sizeof(Value) == 1) {
            model.table[rank] = static_cast<Value>(bits.Take(CHAR_BIT));
        } else {
            const Value low = Decode<Half<Value>>(context, bits);
            const Value high = Decode<Half<Value>>(context, bits);
            model.table[rank] = static_cast<Value>(low | high << kHalfBits<Value>);
        }
    }
    const Value value = model.table[rank];
    Promote(model, group, rank);
    return value;
}

// Cuts length bytes into values of valueSize, and what is left into narrower ones. The visitor gets a zero of each.
template <class Visitor>
void ForEachValue(size_t length, size_t valueSize, Visitor visit) {
    const auto cut = [&](auto zero) {
        for (; sizeof zero <= valueSize && sizeof zero <= length; length -= sizeof zero)
            visit(zero);
    };
    cut(uint32_t{});
    cut(uint16_t{});
    cut(uint8_t{});
}

}  // namespace

PackedLength PackAdaptive(KJPackContext& context, size_t valueSize, PackTarget dst, PackSource src) {
    ByteReader in(src);
    ByteWriter out(dst);
    out(static_cast<uint16_t>(src.size()));
    BitWriter bits(out);
    ForEachValue(src.size(), valueSize, [&]<class Value>(Value) { Encode(context, bits, in.read<Value>()); });
    bits.Flush();
    return LengthOf(out);
}

PackedLength UnpackAdaptive(KJPackContext& context, size_t valueSize, PackTarget dst, PackSource src) {
    ByteReader in(src);
    ByteWriter out(dst);
    const size_t length = in.read<uint16_t>();
    if (!in.ok() || length > dst.size())
        return std::nullopt;
    BitReader bits(in);
    ForEachValue(length, valueSize, [&]<class Value>(Value) { out(Decode<Value>(context, bits)); });
    return length;
}

}  // namespace qov
