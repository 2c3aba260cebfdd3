#include "script/language/des.h"

#include <algorithm>
#include <span>

namespace qov {
namespace {

// The standard's tables. A permutation lists, for each bit of its output, the bit of its input; 1 is the leftmost.
// clang-format off
constexpr uint8_t kInitialPermutation[] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17,  9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFinalPermutation[] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22, 62, 30,
    37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41,  9, 49, 17, 57, 25};
constexpr uint8_t kExpansion[] = {
    32,  1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9, 10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32,  1};
constexpr uint8_t kRoundPermutation[] = {
    16, 7, 20, 21, 29, 12, 28, 17,  1, 15, 23, 26,  5, 18, 31, 10,
     2, 8, 24, 14, 32, 27,  3,  9, 19, 13, 30,  6, 22, 11,  4, 25};
constexpr uint8_t kKeyChoice1[] = {
    57, 49, 41, 33, 25, 17,  9, 1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12,  4};
constexpr uint8_t kKeyChoice2[] = {
    14, 17, 11, 24,  1,  5,  3, 28, 15,  6, 21, 10, 23, 19, 12,  4, 26,  8, 16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kKeyShifts[] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// A row of a substitution box is 16 hexadecimal digits, its first column leftmost.
constexpr uint64_t kBoxes[8][4] = {
    {0xE4D12FB83A6C5907, 0x0F74E2D1A6CB9538, 0x41E8D62BFC973A50, 0xFC8249175B3EA06D},
    {0xF18E6B34972DC05A, 0x3D47F28EC01A69B5, 0x0E7BA4D158C6932F, 0xD8A13F42B67C05E9},
    {0xA09E63F51DC7B428, 0xD709346A285ECBF1, 0xD6498F30B12C5AE7, 0x1AD069874FE3B52C},
    {0x7DE3069A1285BC4F, 0xD8B56F03472C1AE9, 0xA690CB7DF13E5284, 0x3F06A1D8945BC72E},
    {0x2C417AB6853FD0E9, 0xEB2C47D150FA3986, 0x421BAD78F9C5630E, 0xB8C71E2D6F09A453},
    {0xC1AF92680D34E75B, 0xAF427C9561DE0B38, 0x9EF528C3704A1DB6, 0x432C95FABE17608D},
    {0x4B2EF08D3C975A61, 0xD0B7491AE35C2F86, 0x14BDC37EAF680592, 0x6BD814A7950FE23C},
    {0xD2846FB1A93E50C7, 0x1FD8A374C56B0E92, 0x7B419CE206ADF358, 0x21E74A8DFC90356B}};
// clang-format on

constexpr int kBlockBits = 64;
constexpr int kHalfBlockBits = 32;
constexpr int kKeyBits = 56;
constexpr int kHalfKeyBits = 28;
constexpr int kRoundKeyBits = 48;
constexpr int kGroupBits = 6;

constexpr uint64_t LowBits(uint64_t value, int count) {
    return value & ((uint64_t{1} << count) - 1);
}

uint64_t Permute(uint64_t input, int inputBits, std::span<const uint8_t> table) {
    uint64_t output = 0;
    for (const uint8_t bit : table)
        output = output << 1 | LowBits(input >> (inputBits - bit), 1);
    return output;
}

uint64_t DesLoadBlock(const DesBytes& bytes) {
    uint64_t block = 0;
    for (const uint8_t byte : bytes)
        block = block << 8 | byte;
    return block;
}

DesBytes DesStoreBlock(uint64_t block) {
    DesBytes bytes;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, block >>= 8)
        *byte = static_cast<uint8_t>(block);
    return bytes;
}

uint64_t RotateHalfKey(uint64_t half, int count) {
    return LowBits(half << count | half >> (kHalfKeyBits - count), kHalfKeyBits);
}

// The outer two of a group's six bits choose the row, the inner four the column.
uint64_t Substitute(std::span<const uint64_t, 4> box, uint64_t group) {
    const auto row = static_cast<size_t>((group >> 4 & 2) | (group & 1));
    const uint64_t column = LowBits(group >> 1, 4);
    return LowBits(box[row] >> (4 * (15 - column)), 4);
}

uint64_t Mix(uint64_t half, uint64_t roundKey) {
    const uint64_t groups = Permute(half, kHalfBlockBits, kExpansion) ^ roundKey;
    uint64_t output = 0;
    int shift = kRoundKeyBits;
    for (const auto& box : kBoxes) {
        shift -= kGroupBits;
        output = output << 4 | Substitute(box, LowBits(groups >> shift, kGroupBits));
    }
    return Permute(output, kHalfBlockBits, kRoundPermutation);
}

uint64_t DesRounds(uint64_t block, const DesSchedule& schedule) {
    block = Permute(block, kBlockBits, kInitialPermutation);
    uint64_t left = block >> kHalfBlockBits;
    uint64_t right = LowBits(block, kHalfBlockBits);
    for (const uint64_t roundKey : schedule) {
        left ^= Mix(right, roundKey);
        std::swap(left, right);
    }
    return Permute(right << kHalfBlockBits | left, kBlockBits, kFinalPermutation);
}

}  // namespace

DesSchedule DesSetKey(const DesBytes& key, bool decipher) {
    const uint64_t chosen = Permute(DesLoadBlock(key), kBlockBits, kKeyChoice1);
    uint64_t left = chosen >> kHalfKeyBits;
    uint64_t right = LowBits(chosen, kHalfKeyBits);

    DesSchedule schedule;
    for (size_t round = 0; round < schedule.size(); ++round) {
        left = RotateHalfKey(left, kKeyShifts[round]);
        right = RotateHalfKey(right, kKeyShifts[round]);
        schedule[round] = Permute(left << kHalfKeyBits | right, kKeyBits, kKeyChoice2);
    }
    if (decipher)
        std::reverse(schedule.begin(), schedule.end());
    return schedule;
}

DesBytes DesBlock(const DesSchedule& schedule, const DesBytes& input) {
    return DesStoreBlock(DesRounds(DesLoadBlock(input), schedule));
}

}  // namespace qov
