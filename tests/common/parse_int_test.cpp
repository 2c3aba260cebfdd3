#include "common/text/parse_int.h"

#include <gmock/gmock.h>

#include <string>

namespace qov {
namespace {

template <class Integer>
struct Case {
    std::string text;
    int32_t flags;
    Integer value;
    size_t length;
};

template <class Integer>
void Check(KJParsed<Integer> (*narrow)(std::string_view, int32_t), KJParsed<Integer> (*wide)(WideView, int32_t),
           std::initializer_list<Case<Integer>> cases) {
    for (const auto& c : cases) {
        const std::basic_string<WideChar> wideText(c.text.begin(), c.text.end());
        for (const auto parsed : {narrow(c.text, c.flags), wide(wideText, c.flags)})
            EXPECT_EQ(std::pair(parsed.value, parsed.length), std::pair(c.value, c.length)) << c.text;
    }
}

TEST(ParseInt, RadixesPrefixesAndSeparators) {
    Check(KJParseUInt64, KJParseUInt64W,
          {
              {"FFFFFFFFFFFFFFFF", 16, UINT64_MAX, 16},
              {"18446744073709551616", 10, 0, 0},
              {" \t0x1Fg", 0, 31, 6},
              {"0x", 0, 0, 0},
              {"017", 0, 15, 3},
              {"08", 0, 8, 2},
              {"0_9", 0, 9, 3},
              {"089", 0, 0, 1},
              {"zZ", 36, 1295, 2},
              {"1", 37, 0, 0},
              {"-1", 10, 0, 0},
              {"", 10, 0, 0},
              {"_1", 10, 0, 0},
              {"1_000_000", 10, 1000000, 9},
              {"1__0", 10, 1, 1},
              {"99_" + std::string(21, '9'), 10, 99, 2},
              {"255", 10 | KJParseWidth(8), 255, 3},
              {"256", 10 | KJParseWidth(8), 0, 0},
              {"12_34", 10 | KJParseWidth(8), 12, 2},
          });
}

TEST(ParseInt, SignsAndRanges) {
    Check(KJParseInt32, KJParseInt32W,
          {
              {"-2147483648", 10, INT32_MIN, 11},
              {"2147483648", 10, 0, 0},
              {"-2147483649", 10, 0, 0},
              {"+ 7", 10, 7, 3},
              {"FFFFFFFF", -16, -1, 8},
          });
    Check(KJParseInt64, KJParseInt64W, {{"FFFFFFFFFFFFFFFF", 16, 0, 0}, {"-0x10", 0, -16, 5}});
    Check(KJParseUInt32, KJParseUInt32W, {{"-0x1", -1, UINT32_MAX, 4}});
}

TEST(ParseInt, AlphabetsPutTheFirstByteLowest) {
    Check(KJParseUInt32, KJParseUInt32W,
          {
              {"x-o_\n 0O1X", KJ_RADIX_BIT_STRING, 0x8081, 10},
              {"de:ad-0l", KJ_RADIX_HEX_BYTES, 0x01ADDE, 8},
              {"0x12", KJ_RADIX_HEX_BYTES, 0x12, 4},
              {"MZXW6YQ==", KJ_RADIX_BASE32, 0x626F6F66, 8},
              {"MZXW6YR", KJ_RADIX_BASE32, 0, 0},
              {"AQ==", KJ_RADIX_BASE64, 1, 2},
              {"Zm9vYg", KJ_RADIX_BASE64, 0x6F6F66, 4},
              {"z-i", KJ_RADIX_LETTER_GROUPS, 31 + 32, 3},
              {"0000003", KJ_RADIX_LETTER_GROUPS, 0xC0000000, 7},
              {"0000004", KJ_RADIX_LETTER_GROUPS, 0, 0},
          });
    Check(KJParseUInt64, KJParseUInt64W, {{"Zm9vYmFyAA", KJ_RADIX_BASE64, 0x7261626F6F66, 8}});
}

TEST(ParseInt, WideUnitsAreNotCutToBytes) {
    const WideChar text[] = {'1', 0xFFFE, '2', 0x133, 0};
    EXPECT_EQ(KJParseUInt32W(text, 10).value, 12u);
}

}  // namespace
}  // namespace qov
