#include "engine/util/text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/util/locale.h"
#include "engine/util/path.h"

namespace qov {
namespace {

TEST(TextAndPaths, Wildcards) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.TXT", "read.me.txt", true}, {"?", "", false},         {"*", "", true},        {"a*b?d", "AxxBcD", true},
        {"a*b", "abc", false},          {"\xC4*", "\xE4x", true}, {"*.*", "name", false}, {"", "a", false},
    };
    for (const auto& [pattern, text, matches] : cases)
        EXPECT_EQ(QovWildcardMatch(pattern, text), matches) << pattern << ' ' << text;
    EXPECT_FALSE(QovWildcardMatch("*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(200, 'a')));
    EXPECT_TRUE(QovNameFilterMatch("name", "", "*.*"));
    EXPECT_TRUE(QovNameFilterMatch("name", "doc", "n*.DOC"));
}

TEST(TextAndPaths, ComparingIgnoresTheCodePagesCase) {
    EXPECT_EQ(QovStrCmpI("\xC4z", "\xE4Z"), 0);
    EXPECT_LT(QovStrCmpI("a", "B"), 0);
    EXPECT_GT(QovStrCmpI("ab", "A"), 0);
}

TEST(TextAndPaths, Splitting) {
    EXPECT_EQ(QovPathSplitFile("C:\\a\\b.txt").folder, "C:\\a\\");
    EXPECT_EQ(QovPathSplitFile("C:b.txt").file, "b.txt");
    EXPECT_EQ(QovPathSplitFile("b.txt").folder, "");
    EXPECT_EQ(QovPathSplitExt("a.b.c").base, "a.b");
    EXPECT_EQ(QovPathSplitExt(".profile").extension, "");
    EXPECT_EQ(QovPathStripSide("Guest:\"C:\\a\""), "C:\\a");
    EXPECT_TRUE(QovIsCompressedExt("C:\\photo.jpg"));
}

TEST(TextAndPaths, ShorteningHidesTheMiddle) {
    EXPECT_EQ(QovPathShorten("C:\\one\\two\\three\\four\\file.txt", 22), "C:\\one\\two\\..\\file.txt");
    EXPECT_EQ(QovPathShorten("abcdefghijklmnopqrstuvwxyz", 12), "abc.....wxyz");
    EXPECT_EQ(QovPathShorten("short", 5), "short");
    EXPECT_EQ(QovPathShorten("short", 2), "..");
}

TEST(TextAndPaths, AnExpansionThatDoesNotFitIsAnError) {
    SetEnvironmentVariableA("QOV_LONG", std::string(kPathSize - 2, 'x').c_str());
    EXPECT_EQ(QovGetEnv("QOV_LONG"), std::string(kPathSize - 2, 'x'));
    EXPECT_FALSE(QovGetEnv("QOV_NONE"));
    EXPECT_EQ(QovExpandEnv("%qov_long%y"), std::string(kPathSize - 2, 'x') + 'y');
    EXPECT_FALSE(QovExpandEnv("%QOV_LONG%yz"));
    EXPECT_FALSE(QovExpandEnv("%QOV_LONG%%QOV_LONG%%QOV_LONG%"));
    EXPECT_EQ(QovExpandEnv("100%\\%QOV_NONE%"), "100%\\%QOV_NONE%");
}

TEST(TextAndPaths, Sizes) {
    EXPECT_EQ(QovSizeToText(1234567).digits, "1,234,567");
    const std::pair<uint64_t, const char*> cases[] = {
        {999, "999 bytes"}, {1023, "1,023 bytes"}, {1024, "1KB"}, {5ull << 30, "5GB"}, {2ull << 40, "2,048GB"}};
    for (const auto& [size, brief] : cases)
        EXPECT_EQ(QovSizeToText(size).brief, brief);
}

}  // namespace
}  // namespace qov
