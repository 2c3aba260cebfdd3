// Packing and unpacking blocks of up to 65,535 bytes. A stream does not name its method: both ends must agree on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/packing/pack_context.h"

namespace qov {

enum KJPackMethod : uint8_t {
    KJ_PACK_STORE = 0,
    KJ_PACK_RLE16 = 1,
    KJ_PACK_RLE = 2,
    KJ_PACK_RLE_STRIDE2 = 3,  // unpacks a KJ_PACK_RLE stream to every second byte; does not pack
    KJ_PACK_ADAPTIVE8 = 5,
    KJ_PACK_ADAPTIVE16 = 6,
    KJ_PACK_ADAPTIVE32 = 7,
    KJ_PACK_RLE24 = 10,
    KJ_PACK_RLE32 = 11,
    KJ_PACK_ZEROMAP = 20,
};

// The longest source and the longest result; room beyond it is not used.
constexpr size_t kMaxPackLength = 0xFFFF;

// Both return the length of the result in dst, or nothing on failure, when dst may be partly written. The adaptive
// methods need an initialised context, which a success advances and a failure leaves as it was; the others take null.
[[nodiscard]] std::optional<uint16_t> KJPack(KJPackContext* context, KJPackMethod method, std::span<uint8_t> dst,
                                             std::span<const uint8_t> src);
[[nodiscard]] std::optional<uint16_t> KJUnpack(KJPackContext* context, KJPackMethod method, std::span<uint8_t> dst,
                                               std::span<const uint8_t> src);

}  // namespace qov
