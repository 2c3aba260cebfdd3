#include "status/statements/transfer_lines.h"

#include <gmock/gmock.h>

#include "script/language/cmd_parser.h"
#include "status/sheet/command_text.h"

namespace qov {
namespace {

using Texts = std::vector<std::string>;
using enum TransferCommand;
using testing::Contains;
using testing::ElementsAre;

Texts AllLines(const TransferRequest& request, const QovOptions& options = {}, TransferLines::Setting setting = {}) {
    TransferLines source(request, options, setting);
    Texts lines;
    while (!source.AllPosted())
        lines.push_back(source.SessNextLine({}, false).statement);
    return lines;
}

Texts TransfersOf(const TransferRequest& request, const QovOptions& options = {}) {
    Texts lines = AllLines(request, options, {.connected = true});
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("SET"); });
    return lines;
}

TEST(TransferLines, SettingsFollowTheOptionsAndEveryLineParses) {
    TransferRequest request{.fromHost = true,
                            .sourcePath = "C:\\a",
                            .targetPath = "D:\\a",
                            .localPeer = "QOV-LOCAL",
                            .remotePeer = "QOV-LOCAL",
                            .remoteName = "x\" /Log=\"y\r\n",
                            .compression = 3};
    const QovOptions options{.confirmOverwrite = 1, .logEnabled = 1, .logFile = "my log"};
    const Texts lines = AllLines(request, options);
    EXPECT_EQ(lines.front(), "xCONNECT QOV-LOCAL");
    EXPECT_THAT(lines, testing::IsSupersetOf({"SET Compression=Medium", "SET OverwriteExisting=No", "SET Copy=H_G",
                                              "SET OverwriteHidden=Yes", "SET Log=\"my log\"",
                                              "SET LogDescription=\"File Manager session with Host : x' /Log='y''\""}));
    for (const std::string& line : lines)
        EXPECT_TRUE(ScriptParseStatement(line)) << line;

    EXPECT_EQ(AllLines(request, options, {.connected = true}).front(), "SET Delta=No");
    EXPECT_THAT(AllLines(request, options, {.restricted = true}), Contains("SET Log=NONE"));
    request.localMode = true;
    EXPECT_THAT(AllLines(request, options), Contains("SET Log=NONE"));
}

TEST(TransferLines, SeveralEntriesNeverLandOnOneName) {
    TransferRequest request{
        .command = Move, .includeSubfolders = true, .sourcePath = "C:\\x\\", .entries = {{"a.txt"}, {"sub", true}}};
    for (const char* target : {"D:\\y\\", "D:\\y"}) {
        request.targetPath = target;
        EXPECT_THAT(TransfersOf(request), ElementsAre(R"(MOVE   "C:\x\a.txt" "D:\y\a.txt" /H)",
                                                      R"(MOVE   "C:\x\sub\*.*" "D:\y\sub\*.*" /S /H)"));
    }
    request.targetPath = "D:\\y\\*.bak";
    EXPECT_THAT(TransfersOf(request), ElementsAre(R"(MOVE   "C:\x\a.txt" "D:\y\*.bak" /H)",
                                                  R"(MOVE   "C:\x\sub\*.*" "D:\y\sub\*.bak" /S /H)"));
}

TEST(TransferLines, CompletePathsGetOnlyTheirSwitches) {
    const QovOptions options{.transferIfExists = 1, .transferOneWay = 1};
    const auto line = [&](TransferCommand command, const char* source, const char* target, bool isFolder) {
        return TransfersOf({.command = command,
                            .includeSubfolders = true,
                            .sourcePath = source,
                            .targetPath = target,
                            .isFolder = isFolder},
                           options)
            .at(0);
    };
    EXPECT_EQ(line(Copy, "C:\\a.txt", "D:\\b", false), R"(COPY   "C:\a.txt" "D:\b" /H)");
    EXPECT_EQ(line(Move, "C:\\x\\*.*", "D:\\new", true), R"(MOVE   "C:\x\*.*" "D:\new\*.*" /S /H)");
    EXPECT_EQ(line(Sync, "C:\\x\\*.*", "D:\\y\\*.*", true), R"(SYNC   "C:\x\*.*" "D:\y\*.*" /S /H /U /OneWay)");
    EXPECT_EQ(line(Clone, "C:\\x\\one", "D:\\y\\one", true), R"(CLONE   "C:\x\one" "D:\y\one" /S)");
}

TEST(TransferLines, NamesThatCouldEscapeAreRefused) {
    for (const char* name : {"a\" /S \"b", "..", ".. ", "..\\up", "a/b", "C:x", "*", "a?", "a\nb", ""})
        EXPECT_TRUE(FindUnsafeName({.entries = {{name}}})) << name;
    for (const char* name : {"a b.txt", ".profile", "a..b", "@home;1", "\xE6\xF8\xE5"})
        EXPECT_FALSE(FindUnsafeName({.entries = {{name}}})) << name;
    EXPECT_TRUE(FindUnsafeName({.targetPath = "D:\\\" /S"}));
}

TEST(TransferLines, LongPathsShareTheProgressLine) {
    const auto text = [](size_t first, size_t second) {
        return "COPY   Guest:\"C:\\" + std::string(first - 3, 'a') + "\"   Host:\"D:\\" + std::string(second - 3, 'b') +
               '"';
    };
    EXPECT_EQ(ShortenTransferText(text(30, 50) + " /H"), text(30, 50) + " /H");
    EXPECT_LE(ShortenTransferText(text(60, 60)).size(), text(40, 40).size());
    EXPECT_THAT(ShortenTransferText(text(20, 200)), testing::StartsWith(text(20, 3).substr(0, 40)));
}

}  // namespace
}  // namespace qov
