#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "common/basics/strings.h"
#include "script/language/cmd_parser.h"

namespace qov {
namespace {

// "COMMAND|name=value|...", with keywords as #index and integers as +number; or the error in hexadecimal.
std::string Parse(std::string_view text, const std::map<std::string, std::vector<std::string>>& files = {}) {
    CmdParser parser = CmdParserCreate();
    parser.readInclude = [&](const std::string& name) -> CmdResult<std::vector<std::string>> {
        if (!files.contains(name))
            return CMDERR_INCLUDE_OPEN;
        return files.at(name);
    };
    CmdLine line;
    if (const CmdError error = CmdParserParse(parser, text, line))
        return Format("%X", error);

    std::string shown(line.command ? line.command->name : "");
    for (const CmdLineEntry& entry : line.entries) {
        shown += '|' + std::string(entry.ref->def->name) + '=';
        if (const auto* string = std::get_if<std::string>(&entry.value))
            shown += *string;
        else if (const auto* yes = std::get_if<bool>(&entry.value))
            shown += *yes ? "yes" : "no";
        else if (const auto* keyword = std::get_if<CmdKeyword>(&entry.value))
            shown += '#' + std::to_string(keyword->index);
        else
            shown += '+' + std::to_string(std::get<uint32_t>(entry.value));
    }
    return line.comment.empty() ? shown : shown + Format("|%u;", line.commentColumn) + line.comment;
}

TEST(ScriptLanguage, LinesGiveTheirValuesOrErrors) {
    const std::string longest(259, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"; note", "|1; note"},
        {" \tcopy a b ;why", "COPY|Source=a|Target=b|12;why"},
        {"COPY a,b", "COPY|Source=a|Target=b"},
        {"COPY a, b", "COPY|Source=a|Target=b"},
        {"COPY a ,b", "209"},
        {"COPY a,,b", "209"},
        {"COPY a", "209"},
        {"COPY a b c", "208"},
        {"COPY a /Source=b", "209"},
        {"COPY a b /Source=c", "209"},
        {"COPY /Target=b a", "COPY|Target=b|Source=a"},
        {R"(COPY C:\My" Files"\*.txt "" /S)", R"(COPY|Source=C:\My Files\*.txt|Target=|S=yes)"},
        {"COPY \xC4pfel \"a;b/c\"", "COPY|Source=\xC4pfel|Target=a;b/c"},
        {"COPY a b /Delta /Delta=No", "COPY|Source=a|Target=b|Delta=no"},
        {"COPY \"a b", "101"},
        {"COPY \x01 b", "103"},
        {"DEL " + longest, "DEL|Source=" + longest},
        {"DEL " + longest + "x", "102"},
        {"DEL 1" + longest, "DEL|Source=1" + longest},
        {"DEL 12" + longest, "102"},
        {"call \"h\"", "CALL|Host1=h"},
        {"FOO", "204"},
        {"@file", "202"},
        {"SET Copy=G_H", "SET|Copy=#3"},
        {"SET -copy=h_g", "SET|Copy=#4"},
        {"SET Copy=none", "205"},
        {"SET Copy=\"G_H\"", "209"},
        {"SET OnError=3", "SET|OnError=#6"},
        {"SET /Delta", "SET|Delta=yes"},
        {"SET Delta", "208"},
        {"SET Delta=\"yes\"", "SET|Delta=yes"},
        {"SET Delta=1", "209"},
        {"SET Delta=Maybe", "201"},
        {"SET /Log", "209"},
        {"SET / Delta", "209"},
        {"SET Timeout=1000", "SET|Timeout=+1000"},
        {"SET Timeout=1001", "206"},
        {"SET Timeout=-5", "209"},
        {"SET Encryption1=4294967295", "SET|Encryption1=+4294967295"},
        {"SET Encryption1=4294967296", "206"},
        {"WAIT 12:00:00 1/2/2010 /Mode=Repeate", "WAIT|Time=12:00:00|Date=1/2/2010|Mode=#2"},
        {"GLOBAL Mode=Until date=0000/00/00", "GLOBAL|Mode=#1|Date=0000/00/00"},
        {"GLOBAL LoginName=x", "208"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Parse(text), expected) << text;
}

TEST(ScriptLanguage, AnIncludedFileStandsInPlaceOfItsName) {
    const std::map<std::string, std::vector<std::string>> files = {
        {"paths", {"a", "b"}}, {"outer", {"@paths /S"}}, {"self", {"@self"}}, {"open", {"\"a"}}};
    EXPECT_EQ(Parse("COPY @paths /H", files), "COPY|Source=a|Target=b|H=yes");
    EXPECT_EQ(Parse("COPY @outer", files), "COPY|S=yes|Source=a|Target=b");
    EXPECT_EQ(Parse("COPY @self", files), "20C");
    EXPECT_EQ(Parse("COPY @open", files), "101");
    EXPECT_EQ(Parse("COPY @missing", files), "20A");
}

TEST(ScriptLanguage, IncludeFilesAreReadInPieces) {
    const std::string name =
        testing::TempDir() + Format("qov-include-%d", testing::UnitTest::GetInstance()->random_seed());
    std::FILE* file = std::fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "a b\n%s", std::string(600, 'x').c_str());
    std::fclose(file);

    EXPECT_EQ(*CmdReadIncludeFile(name),
              (std::vector<std::string>{"a b", std::string(510, 'x'), std::string(90, 'x')}));
    std::remove(name.c_str());
    EXPECT_EQ(CmdReadIncludeFile(name).Error(), CMDERR_INCLUDE_OPEN);
}

TEST(ScriptLanguage, TheErrorRecordNamesTheColumnOnce) {
    CmdParser parser = CmdParserCreate();
    CmdLine line;
    ASSERT_EQ(CmdParserParse(parser, "SET Copy=XYZ /Delta", line), CMDERR_UNKNOWN_KEYWORD);
    EXPECT_EQ(CmdLineGetCommandId(line), SCMD_NONE);
    EXPECT_EQ(CmdParserGetError(parser).column, 10u);
    EXPECT_EQ(CmdParserGetError(parser).code, CMDERR_NONE);
    EXPECT_EQ(CmdParserAddCommand(parser, ScriptGrammar[0]), CMDERR_TABLE_FULL);
}

TEST(ScriptLanguage, GettersAreStrictAndLinesMerge) {
    CmdLine line = *ScriptParseStatement("GLOBAL Log=name Copy=H_G Timeout=5 Delta=No");
    EXPECT_EQ(CmdLineGetString(line, SP_Log, 3).Error(), CMDERR_BUFFER_SMALL);
    EXPECT_EQ(*CmdLineGetString(line, SP_Log, 4), "name");
    EXPECT_EQ(*CmdLineGetKeyword<CopyDirection>(line, SP_Copy), CopyDirection::HostToGuest);
    EXPECT_EQ(CmdLineGetBool(line, SP_Copy).Error(), CMDERR_WRONG_KIND);
    EXPECT_EQ(*CmdLineGetInt(line, SP_Timeout), 5u);
    EXPECT_EQ(CmdLineGetInt(line, SP_TransferTimeout).Error(), CMDERR_ABSENT);

    ASSERT_EQ(CmdLineAddValues(line, *ScriptParseStatement("SET /Delta /LogAppend")), CMDERR_NONE);
    EXPECT_EQ(*CmdLineFormat(line), "GLOBAL Log=name /Copy=H_G /Timeout=5 /Delta /LogAppend");
    line.capacity = line.entries.size();
    EXPECT_EQ(CmdLineAddValues(line, *ScriptParseStatement("SET /Delta")), CMDERR_LINE_FULL);
}

TEST(ScriptLanguage, FormatWritesTheNormalForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"set /Copy=g_h /Delta=Yes /SkipHidden=No", "SET Copy=G_H /Delta "},
        {"SET /Delta=No", "SET Delta=No"},
        {R"(copy "C:\My Files","D:\x" /D="")", R"(COPY "C:\My Files" D:\x /D="")"},
        {"call mode=guest", "CALL /Mode=Guest"},
        {"wait mode=delay 0:0:1", "WAIT Mode=Delay 0:0:1"},
        {"  logoff   ;late", "LOGOFF     ;late"},
        {"SET /Delta;tight", "SET Delta=Yes ;tight"},
        {";alone", ";alone"},
        {"SET Encryption1=3000000000 /Encryption2=4294967295", "SET Encryption1=3000000000 /Encryption2=4294967295"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(*CmdLineFormat(*ScriptParseStatement(text)), expected);

    for (const uint32_t number : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        const auto formatted = CmdLineFormat(*ScriptParseStatement("SET Encryption2=" + std::to_string(number)));
        EXPECT_EQ(*CmdLineGetInt(*ScriptParseStatement(*formatted), SP_Encryption2), number) << *formatted;
    }

    EXPECT_EQ(CmdLineFormat(*ScriptParseStatement("LOGOFF"), 5).Error(), CMDERR_FORMAT_OVERFLOW);
    EXPECT_EQ(CmdLineFormat(*ScriptParseStatement("DEL " + std::string(256, 'x'))).Error(), CMDERR_INTERNAL);
}

}  // namespace
}  // namespace qov
