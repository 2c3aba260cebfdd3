#include "common/text/trace.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/paths/profile.h"
#include "support/files.h"

namespace qov {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class Trace : public testing::Test {
protected:
    Trace() { pieces.clear(); }
    ~Trace() override { KJTraceSetHook(previous_); }

    static inline std::vector<std::string> pieces;

private:
    const KJTraceHook previous_ = KJTraceSetHook([](const char* text) {
        pieces.emplace_back(text);
        SetLastError(ERROR_DISK_FULL);
    });
};

TEST_F(Trace, ArrivesAsAnsiInPiecesAndKeepsTheLastError) {
    SetLastError(ERROR_BUSY);
    KJTraceFormatA("%3000d", 1);
    KJTraceFormatA("%s%S%hs%lls", "\xE9", L"\u00E9", "\xC3\xA9", U"\u00E9");
    KJTraceFormatW(L"%s%S", L"wide", "ansi");
    KJTraceW(L"A\u0100B");
    KJTraceA("");
    KJTraceA("a\n");
    EXPECT_EQ(GetLastError(), DWORD{ERROR_BUSY});
    EXPECT_THAT(pieces,
                ElementsAre(SizeIs(1024), SizeIs(1024), SizeIs(952), "\xE9\xE9\xE9\xE9", "wideansi", "AB", "a\n"));
}

TEST_F(Trace, LongTextIsNotSlicedInsideACharacter) {
    const std::string start(511, 'a');
    KJTraceFormatA("%hs", (start + "\xC3\xA9").c_str());
    EXPECT_THAT(pieces, ElementsAre(start + "\xE9"));
}

TEST_F(Trace, TellsOfEveryProfileReadAndChangeOfName) {
    const test::TempDir folder;
    const std::string file = folder.Write("x.ini", "[S]\r\nK=v\r\n");
    KJIniSetPath<char>(nullptr);
    pieces.clear();

    EXPECT_EQ(KJIniSetPath(file.c_str()), 0u);
    char value[8];
    EXPECT_EQ(KJIniGetString<char>("S", "K", nullptr, value), 1u);
    EXPECT_THAT(pieces, ElementsAre("\r\nHalvo.INI=\"Halvo.INI\"\r\n   Chg To:\"" + file + "\"...",
                                    "Halvo.INI path changed ok.\r\n", "\r\n" + file + ": [S] K=\"v\" (def: (null)) "));

    EXPECT_EQ(KJIniSetPath(file.c_str()), file.size() + 1);
    EXPECT_EQ(KJIniSetPath(std::wstring(260, 'a').c_str()), 0u);
    EXPECT_EQ(KJIniSetPath(std::wstring(261, 'b').c_str()), 524u);
    EXPECT_EQ(KJIniGetPath<wchar_t>(), std::wstring(260, 'a'));
    EXPECT_EQ(KJIniGetPath<char>(), file);
}

}  // namespace
}  // namespace qov
