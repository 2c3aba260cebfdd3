// The codecs behind KJPack and KJUnpack. Each returns the length of its result, or nothing on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/basics/bytes.h"
#include "common/packing/pack_context.h"

namespace qov {

using PackTarget = std::span<uint8_t>;
using PackSource = std::span<const uint8_t>;
using PackedLength = std::optional<size_t>;

inline PackedLength LengthOf(const ByteWriter& out) {
    return out.ok() ? PackedLength(out.position()) : std::nullopt;
}

// Groups of {literal count, run count, run value, literals}, counted in units; then the bytes that fill no unit.
// The unpacker writes to every stride-th byte.
PackedLength PackRuns(size_t unit, PackTarget dst, PackSource src);
PackedLength UnpackRuns(size_t unit, size_t stride, PackTarget dst, PackSource src);

// A bit for each byte and then the non-zero bytes, or a copy when that is no longer; padding; {form, length}.
PackedLength PackZeroMap(PackTarget dst, PackSource src);
PackedLength UnpackZeroMap(PackTarget dst, PackSource src);

// The length, then a prefix code for each value of valueSize bytes. A failure may leave the context half advanced.
PackedLength PackAdaptive(KJPackContext& context, size_t valueSize, PackTarget dst, PackSource src);
PackedLength UnpackAdaptive(KJPackContext& context, size_t valueSize, PackTarget dst, PackSource src);

}  // namespace qov
