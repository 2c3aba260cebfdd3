#include "common/text/formatter.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace qov {
namespace {

// Writes text of the wider forms as <bits:text>, and refuses what would pass its limit.
struct Recorder final : KJFormatSink {
    bool PutChar(char32_t character) override { return PutRepeat(character, 1); }
    bool PutRepeat(char32_t character, size_t count) override { return PutAnsi(std::string(count, character)); }
    bool Put7Bit(std::string_view piece) override { return PutAnsi(piece); }
    bool PutUtf8(std::string_view piece) override { return PutMarked("8", piece); }
    bool PutUtf16(WideView piece) override { return PutMarked("16", piece); }
    bool PutUtf32(std::u32string_view piece) override { return PutMarked("32", piece); }

    bool PutAnsi(std::string_view piece) override {
        if (text.size() + piece.size() > limit)
            return false;
        text += piece;
        return true;
    }

    template <class View>
    bool PutMarked(const std::string& bits, View piece) {
        return PutAnsi('<' + bits + ':' + std::string(piece.begin(), piece.end()) + '>');
    }

    template <class Char>
    bool Format(const Char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const bool accepted = KJFormatV(*this, format, {KJTextForm::Ansi, KJTextForm::Utf16}, arguments);
        va_end(arguments);
        return accepted;
    }

    std::string text;
    size_t limit = SIZE_MAX;
};

template <class Char, class... Arguments>
std::string Formatted(const Char* format, Arguments... arguments) {
    Recorder recorder;
    EXPECT_TRUE(recorder.Format(format, arguments...));
    return recorder.text;
}

TEST(Formatter, Integers) {
    const struct {
        const char* format;
        int value;
        const char* text;
    } cases[] = {
        {"%08x", 255, "000000ff"}, {"%#x", 0, "0x0"},      {"%#06X", 255, "0X00FF"}, {"%#o", 8, "010"},
        {"%#o", 0, "0"},           {"%-05d", 42, "42   "}, {"%b", 5, "101"},         {"%.0d", 0, "0"},
        {"%+u", 5, "+5"},          {"%+d", -5, "-5"},      {"%+ d", 5, " 5"},        {"%hd", 65535, "-1"},
        {"%hhu", 257, "1"},        {"%I4d", 8, "-8"},      {"%6.3d", -7, "  -007"},  {"%d", INT32_MIN, "-2147483648"},
        {"%4P", 0xAB, "00AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatted(c.format, c.value), c.text) << c.format;
    EXPECT_EQ(Formatted("%I64d %llx %d", INT64_MIN, UINT64_MAX, 3), "-9223372036854775808 ffffffffffffffff 3");
    EXPECT_EQ(Formatted("%*d|%-*d|%.*d", -4, 1, -4, 2, -1, 3), "1   |   2|3");
}

TEST(Formatter, StringsAndCharactersInEveryForm) {
    const WideChar wide[] = {'w', 0};
    EXPECT_EQ(Formatted("%s %S %hs %ls %lls %I0S", "a", wide, "u", wide, U"v", "b"), "a <16:w> <8:u> <16:w> <32:v> b");
    EXPECT_EQ(Formatted(U"x%I3s", U"y"), "<32:x><32:y>");
    EXPECT_EQ(Formatted("%s %.3s %04.1s", nullptr, nullptr, "ab"), "(null) (nu    a");
    EXPECT_EQ(Formatted("%c%2c%C", 0x141, 0, 'z'), "A  <16:z>");
}

TEST(Formatter, AnythingElseIsWrittenAsItself) {
    EXPECT_EQ(Formatted("%5f%% %.1.d %5-3d %d%", 7), "f% .d 3d 7");
}

TEST(Formatter, LoneLineFeedsGainACarriageReturn) {
    EXPECT_EQ(Formatted("\na\r\n\r%s%c", "\n\n", '\n'), "\r\na\r\n\r\n\r\n\r\n");
}

TEST(Formatter, StopsWhenTheSinkRefuses) {
    Recorder recorder;
    recorder.limit = 3;
    EXPECT_FALSE(recorder.Format("a%sb", "long"));
    EXPECT_EQ(recorder.text, "a");
}

}  // namespace
}  // namespace qov
