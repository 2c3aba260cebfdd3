// Content for tests that neither compresses nor repeats.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace qov::test {

// The same bytes for the same seed.
inline std::string RandomBytes(size_t size, uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::string bytes(size + sizeof(uint32_t), '\0');
    for (size_t at = 0; at < size; at += sizeof(uint32_t)) {
        const uint32_t word = random();
        std::memcpy(&bytes[at], &word, sizeof word);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace qov::test
