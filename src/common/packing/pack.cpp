#include "common/packing/pack.h"

#include <algorithm>

#include "common/packing/codecs.h"

namespace qov {
namespace {

enum class Direction { Pack, Unpack };

PackedLength Store(PackTarget dst, PackSource src) {
    ByteWriter out(dst);
    out.rest(src);
    return LengthOf(out);
}

PackedLength RunLength(Direction direction, size_t unit, PackTarget dst, PackSource src) {
    return direction == Direction::Pack ? PackRuns(unit, dst, src) : UnpackRuns(unit, 1, dst, src);
}

PackedLength Adaptive(Direction direction, KJPackContext* context, size_t valueSize, PackTarget dst, PackSource src) {
    if (!context || context->magic != kPackContextMagic)
        return std::nullopt;
    const KJPackContext saved = *context;
    const auto code = direction == Direction::Pack ? PackAdaptive : UnpackAdaptive;
    const PackedLength length = code(*context, valueSize, dst, src);
    if (!length)
        *context = saved;
    return length;
}

PackedLength Dispatch(Direction direction, KJPackContext* context, KJPackMethod method, PackTarget dst,
                      PackSource src) {
    switch (method) {
    case KJ_PACK_STORE: return Store(dst, src);
    case KJ_PACK_RLE: return RunLength(direction, 1, dst, src);
    case KJ_PACK_RLE16: return RunLength(direction, 2, dst, src);
    case KJ_PACK_RLE24: return RunLength(direction, 3, dst, src);
    case KJ_PACK_RLE32: return RunLength(direction, 4, dst, src);
    case KJ_PACK_RLE_STRIDE2: return direction == Direction::Pack ? std::nullopt : UnpackRuns(1, 2, dst, src);
    case KJ_PACK_ADAPTIVE8: return Adaptive(direction, context, sizeof(uint8_t), dst, src);
    case KJ_PACK_ADAPTIVE16: return Adaptive(direction, context, sizeof(uint16_t), dst, src);
    case KJ_PACK_ADAPTIVE32: return Adaptive(direction, context, sizeof(uint32_t), dst, src);
    case KJ_PACK_ZEROMAP: return direction == Direction::Pack ? PackZeroMap(dst, src) : UnpackZeroMap(dst, src);
    }
    return std::nullopt;
}

std::optional<uint16_t> Run(Direction direction, KJPackContext* context, KJPackMethod method, PackTarget dst,
                            PackSource src) {
    if (src.size() > kMaxPackLength)
        return std::nullopt;
    const PackedLength length =
        Dispatch(direction, context, method, dst.first(std::min(dst.size(), kMaxPackLength)), src);
    return length ? std::optional(static_cast<uint16_t>(*length)) : std::nullopt;
}

}  // namespace

std::optional<uint16_t> KJPack(KJPackContext* context, KJPackMethod method, PackTarget dst, PackSource src) {
    return Run(Direction::Pack, context, method, dst, src);
}

std::optional<uint16_t> KJUnpack(KJPackContext* context, KJPackMethod method, PackTarget dst, PackSource src) {
    return Run(Direction::Unpack, context, method, dst, src);
}

}  // namespace qov
