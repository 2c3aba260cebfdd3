#include "common/text/code_page.h"

#include <gmock/gmock.h>

#include <string>

#include "common/launch/launch_text.h"

namespace qov {
namespace {

constexpr UINT kWestern = 1252;
constexpr UINT kJapanese = 932;

std::string Narrow(std::wstring_view text, UINT page, size_t room = 32) {
    std::string buffer(room, '#');
    const size_t length = KJWideToAnsi(buffer, text, SelectCodePage(page));
    EXPECT_EQ(buffer.at(length), 0);
    return buffer.substr(0, length);
}

std::wstring Widen(std::string_view text, UINT page, size_t room = 32) {
    std::wstring buffer(room, '#');
    const size_t length = KJAnsiToWide(buffer, text, SelectCodePage(page));
    EXPECT_EQ(buffer.at(length), 0);
    return buffer.substr(0, length);
}

TEST(CodePage, WhatThePageLacksBecomesOneX) {
    EXPECT_EQ(Narrow(L"\uFEFF\uFEFF\u00E9\u20AC \u0416 \U0001F600!", kWestern), "\xE9\x80 X X!");
    EXPECT_EQ(Narrow(L"\uFF0F", kWestern), "X");  // not the slash that it looks like
    EXPECT_EQ(Narrow(L"\uFEFF", kWestern), "");
    EXPECT_EQ(Widen("\xE9\x80", kWestern), L"\u00E9\u20AC");
}

TEST(CodePage, ShorteningKeepsCharactersWhole) {
    EXPECT_EQ(Widen("a\x83\x83\x83\x83\x83\x83", kJapanese, 3), L"a\u30E3");
    EXPECT_EQ(Narrow(L"a\u30E3\u30E3z", kJapanese, 5), "a\x83\x83");
    EXPECT_EQ(Narrow(L"a\U0001F600bc", kWestern, 4), "aXb");
}

TEST(CodePage, UnicodePagesMeanUtf8AndUnknownOnesAscii) {
    for (const UINT page : {0, 1200, 1205, 65000, 65001}) {
        EXPECT_EQ(Narrow(L"\u00E9", page), "\xC3\xA9");
        EXPECT_EQ(Widen("\xC3\xA9\x80", page), L"\u00E9X");
    }
    constexpr UINT kUnknown = 12345;
    EXPECT_EQ(Narrow(L"a\u00E9", kUnknown), "aX");
    EXPECT_EQ(Widen("a\xE9", kUnknown), L"aX");
}

TEST(CodePage, TheLaunchersConversionsFailInsteadOfReplacing) {
    EXPECT_EQ(MarkedTextToWide("\xEF\xBB\xBF\xF0\x9F\x98\x80"), L"\U0001F600");
    EXPECT_EQ(MarkedTextToAnsi("\xEF\xBB\xBF\xC3\xA9"), "\xE9");
    EXPECT_EQ(ExactAnsiToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_FALSE(MarkedTextToWide("\xEF\xBB\xBF\xC3"));
    EXPECT_FALSE(MarkedTextToAnsi("\xEF\xBB\xBF\xD0\x96"));
    EXPECT_FALSE(ExactWideToUtf8(L"\xD800"));
}

TEST(CodePage, NamesCompareAcrossTheirForms) {
    EXPECT_EQ(CompareMarkedTexts("\xEF\xBB\xBFZo\xC3\xA9", "zo\xC9"), 0);
    EXPECT_LT(CompareMarkedTexts(nullptr, ""), 0);
    EXPECT_EQ(MatchNames("Zo\xE9", "zO_"), NameMatch::Same);
    EXPECT_EQ(MatchNames("Zoe", "Zo?"), NameMatch::Different);
    EXPECT_EQ(MatchNames("", ""), NameMatch::Empty);
}

}  // namespace
}  // namespace qov
