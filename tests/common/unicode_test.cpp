#include "common/text/unicode.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace qov {
namespace {

using Wide = std::basic_string<WideChar>;

template <class To, class View>
std::basic_string<To> Converted(size_t (*convert)(std::span<To>, View), std::type_identity_t<View> text,
                                size_t room = 32) {
    std::vector<To> buffer(room, '#');
    const size_t length = convert(buffer, text);
    EXPECT_EQ(buffer.at(length), 0);
    return {buffer.data(), length};
}

TEST(Unicode, ValidTextConvertsBothWays) {
    const Wide wide = {0x7F, 0x80, 0x7FF, 0x800, 0x20AC, 0xFEFF, 0xD800, 0xDC00, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF};
    const std::string utf8 =
        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xEF\xBB\xBF\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
    EXPECT_EQ(Converted(KJUtf8ToWide, utf8), wide);
    EXPECT_EQ(Converted(KJWideToUtf8, wide), utf8);
    EXPECT_EQ(Converted(KJUtf32ToWide, U"\x7F\x80\x7FF\x800\x20AC\xFEFF\x10000\x1F600\x10FFFF"), wide);
}

TEST(Unicode, EachInvalidSequenceCostsOneX) {
    for (const std::string bad :
         {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xC3", "\xE2\x82", "\xFF", "\xF8\x88\x80\x80\x80"})
        EXPECT_EQ(Converted(KJUtf8ToWide, bad + "A" + bad), (Wide{'X', 'A', 'X'}));
    EXPECT_EQ(Converted(KJWideToUtf8, Wide{0xDE00, 0xD83D, 'a', 0xD83D}), "XXaX");
    EXPECT_EQ(Converted(KJUtf32ToWide, std::u32string{0xD800, 0x110000}), (Wide{'X', 'X'}));
    EXPECT_EQ(Converted(KJAsciiToAnsi, "ab\xE9"), "abX");
}

TEST(Unicode, StopsAtAWholeCharacterOrATerminator) {
    EXPECT_EQ(Converted(KJUtf8ToWide, "\xF0\x9F\x98\x80z", 2), Wide());
    EXPECT_EQ(Converted(KJWideToUtf8, Wide{'a', 0x20AC, 'b'}, 4), "a");
    EXPECT_EQ(Converted(KJAsciiToAnsi, {"a\0b", 3}), "a");
    EXPECT_EQ(Converted(KJTextCopy<char>, "abcdef", 4), "abc");
    EXPECT_EQ(Converted(KJTextCopy<char>, "abcdef", 1), "");
    EXPECT_EQ(KJUtf8ToWide({}, "a") + KJTextCopy<char>({}, "a"), 0u);
}

TEST(Unicode, FallbacksWriteOneByteForEachCharacter) {
    EXPECT_EQ(Converted(KJUtf8ToAscii, "\xEF\xBB\xBFz\xE2\x82\xAC\x80y"), "zXy");
    EXPECT_EQ(Converted(KJWideToAscii, Wide{0xFEFF, 'z', 0xD83D, 0xDE00, 0xE9}), "zXX");
    EXPECT_EQ(Converted(KJUtf32ToAscii, U"\xFEFFz\x1F600"), "zX");
}

}  // namespace
}  // namespace qov
