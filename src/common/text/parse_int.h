// Reading an integer from text, in any radix or as the bytes of a hexadecimal, base-32 or base-64 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text/unicode.h"

namespace qov {

// The flags are a radix from 2 to 36 or one of these, optionally with KJParseWidth added. Negating them swaps signed
// and unsigned reading.
enum KJParseRadix : int32_t {
    KJ_RADIX_AUTO = 0,  // decimal; hexadecimal after "0x"; octal after "0"
    KJ_RADIX_BIT_STRING = 1,
    KJ_RADIX_LETTER_GROUPS = '<',
    KJ_RADIX_HEX_BYTES = '=',
    KJ_RADIX_BASE32 = '>',
    KJ_RADIX_BASE64 = '?',
};

// Narrows the value to that many bits.
constexpr int32_t KJParseWidth(uint8_t bits) {
    return bits << 8;
}

// Both are 0 after a failure.
template <class Integer>
struct KJParsed {
    Integer value = 0;
    size_t length = 0;  // up to the last character used

    explicit operator bool() const { return length != 0; }
};

// The text ends at its first zero unit at the latest.
KJParsed<uint64_t> KJParseUInt64(std::string_view text, int32_t flags);
KJParsed<int64_t> KJParseInt64(std::string_view text, int32_t flags);
KJParsed<uint32_t> KJParseUInt32(std::string_view text, int32_t flags);
KJParsed<int32_t> KJParseInt32(std::string_view text, int32_t flags);

KJParsed<uint64_t> KJParseUInt64W(WideView text, int32_t flags);
KJParsed<int64_t> KJParseInt64W(WideView text, int32_t flags);
KJParsed<uint32_t> KJParseUInt32W(WideView text, int32_t flags);
KJParsed<int32_t> KJParseInt32W(WideView text, int32_t flags);

}  // namespace qov
