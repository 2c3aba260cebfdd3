#include <algorithm>

#include "common/basics/bytes.h"
#include "common/packing/codecs.h"

namespace qov {
namespace {

constexpr size_t kCountsSize = 2;
constexpr size_t kMaxRun = 255;
constexpr size_t kMaxLiterals = 254;

// The units that the packer has still to write.
class Units {
public:
    Units(PackSource bytes, size_t unit) : bytes_(bytes), unit_(unit) {}

    size_t Count() const { return bytes_.size() / unit_; }
    PackSource Bytes() const { return bytes_; }

    PackSource Take(size_t count) {
        const PackSource taken = bytes_.first(count * unit_);
        bytes_ = bytes_.subspan(taken.size());
        return taken;
    }

    size_t RunLength() const {
        size_t length = 1;
        while (length < std::min(Count(), kMaxRun) && Repeats(length))
            ++length;
        return length;
    }

    // Literals end where a repetition is long enough to pay for a group of its own.
    size_t LiteralCount() const {
        const size_t limit = RepeatLimit();
        size_t count = std::min<size_t>(Count(), 1);
        size_t repeats = 0;
        for (; count < std::min(Count(), kMaxLiterals) && repeats < limit; ++count)
            repeats = Repeats(count) ? repeats + 1 : 0;
        const bool giveBack = unit_ == 1 ? repeats == limit : repeats > 0;
        return giveBack ? count - repeats - 1 : count;
    }

private:
    size_t RepeatLimit() const {
        constexpr size_t kByUnit[] = {6, 3, 1, 1};
        return kByUnit[unit_ - 1];
    }

    bool Repeats(size_t index) const {
        const uint8_t* const unit = bytes_.data() + index * unit_;
        return std::equal(unit - unit_, unit, unit);
    }

    PackSource bytes_;
    const size_t unit_;
};

void Spread(ByteWriter& out, PackSource bytes, size_t stride) {
    const PackTarget room = out.take(bytes.size() * stride);
    for (size_t i = 0; i < room.size() / stride; ++i)
        room[i * stride] = bytes[i];
}

}  // namespace

PackedLength PackRuns(size_t unit, PackTarget dst, PackSource src) {
    ByteWriter out(dst);
    Units units(src, unit);
    while (units.Count() > 0) {
        const size_t run = units.RunLength();
        const PackSource value = units.Take(run).first(unit);
        const size_t literals = units.LiteralCount();
        out(static_cast<uint8_t>(literals), static_cast<uint8_t>(run));
        out.rest(value);
        out.rest(units.Take(literals));
    }
    out.rest(units.Bytes());
    return LengthOf(out);
}

PackedLength UnpackRuns(size_t unit, size_t stride, PackTarget dst, PackSource src) {
    ByteWriter out(dst);
    ByteReader in(src);
    while (in.remaining() >= kCountsSize + unit) {
        const size_t literals = in.read<uint8_t>();
        const size_t run = in.read<uint8_t>();
        const PackSource value = in.take(unit);
        for (size_t i = 0; i < run; ++i)
            Spread(out, value, stride);
        Spread(out, in.take(literals * unit), stride);
    }
    if (!in.ok() || in.remaining() >= unit)
        return std::nullopt;
    out.rest(in.take(in.remaining()));
    return LengthOf(out);
}

}  // namespace qov
