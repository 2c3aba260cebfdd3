// The DES block cipher of FIPS 46-3, for the password scrambler alone: it is a stored format, not a protection.
#pragma once

#include <array>
#include <cstdint>

namespace qov {

using DesBytes = std::array<uint8_t, 8>;
using DesSchedule = std::array<uint64_t, 16>;  // the round keys, in the order of their use

DesSchedule DesSetKey(const DesBytes& key, bool decipher);
DesBytes DesBlock(const DesSchedule& schedule, const DesBytes& input);

}  // namespace qov
