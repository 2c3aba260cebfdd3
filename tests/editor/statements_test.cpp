/*
 * Checks the text side of the editor's dialogs without opening a window: a statement is parsed,
 * read into a form and built into a statement again, and the result is compared exactly. Parsed
 * and Globals supply the two inputs, the statement and the settings it runs under, and
 * ThroughTheSheet joins the steps for transfers. The remaining tests cover options that a dialog
 * cannot show, input that must be refused, and the expansion of a message into a copy and a
 * display step.
 */
#include <gtest/gtest.h>

#include "editor/document/global_settings.h"
#include "editor/statements/carry_over.h"
#include "editor/statements/connect_form.h"
#include "editor/statements/one_step.h"
#include "editor/statements/simple_forms.h"
#include "editor/statements/statement_text.h"
#include "editor/statements/step_kind_of.h"
#include "editor/statements/transfer_form.h"
#include "editor/statements/wait_form.h"
#include "script/language/cmd_parser.h"
#include "script/language/cmd_tokenizer.h"
#include "script_text.h"

namespace qov::test {
namespace {

CmdLine Parsed(std::string_view statement) {
    const auto line = ScriptParseStatement(statement);
    EXPECT_TRUE(line) << statement;
    return *line;
}

// Starts from the settings of a new document and adds the SET lines in the way a document takes
// them, so an empty list means the defaults.
CmdLine Globals(const Lines& setLines = {}) {
    ScriptDocument document = NewScriptDocument("");
    for (const std::string& line : setLines)
        EXPECT_EQ(ScriptEditAddGlobal(document, line), CMDERR_NONE) << line;
    return document.globals;
}

std::string ThroughTheSheet(std::string_view statement, const Lines& setLines = {}) {
    const CmdLine globals = Globals(setLines);
    // The settings are used twice: reading fills in what the statement leaves open, and building
    // drops what is equal to them. Both must get the same settings, or options would appear or
    // vanish.
    return ScriptBuildTransferLine(ReadTransferForm(Parsed(statement), globals), globals);
}

TEST(Statements, EveryPathComesBackFromTheParserWhole) {
    const CmdLine globals = Globals();
    TransferForm form = ReadTransferForm(Parsed("MOVE a b"), globals);
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = ' '; c <= UCHAR_MAX; ++c) {
        // A quote cannot stand inside a quoted path; the refusal of such paths is tested further
        // down.
        if (c == '"')
            continue;
        const char odd = static_cast<char>(c);
        form.source = std::string("C:\\a") + odd + "b";
        // Here the odd character comes first, where a slash, semicolon or at sign could be
        // mistaken for the start of something other than a path.
        form.target = odd + std::string("1");
        const CmdLine move = Parsed(ScriptBuildTransferLine(form, globals));
        EXPECT_EQ(TextOf(move, SP_Source), form.source);
        EXPECT_EQ(TextOf(move, SP_Target), form.target);
        EXPECT_EQ(TextOf(Parsed(*BuildRunStatement({form.source})), SP_ProgName), form.source);
    }
}

TEST(Statements, NewerThanTakesOnlyDatesThatARunAccepts) {
    const auto invalid = [](const std::string& date) {
        return NewerThanInvalid(ReadTransferForm(ParsedOrEmpty("COPY a b /D=" + date), {}));
    };
    // The first date does not exist in the calendar; the other two lie on either side of the
    // earliest day accepted.
    EXPECT_TRUE(invalid("2024-02-30"));
    EXPECT_TRUE(invalid("1979-12-31"));
    EXPECT_FALSE(invalid("1980-01-01"));
}

TEST(Statements, ATransferCarriesOnlyItsDeviationsFromTheGlobalSettings) {
    // Each case has a statement, the SET lines above it and the expected text. The options of the
    // first case equal the defaults and disappear. /OnComError=3 vanishes under SET OnComError=3,
    // while 1 under the same setting is written. /Delta has to be spelled out once SET Delta=No
    // stands above it, and the date 21-09-2012 comes back as 2012-09-21.
    const struct {
        const char* statement;
        Lines settings;
        const char* built;
    } cases[] = {
        {R"(copy C:\DATA D:\X /Delta /OverwriteExisting /Copy=G_H /OnError=NextFile)", {}, R"(COPY  C:\DATA D:\X)"},
        {R"(MOVE "C:\My Files\a.txt" b.txt /U /H /S)", {}, R"(MOVE  "C:\My Files\a.txt" "b.txt"  /S /H /U)"},
        {"CLONE a b /Copy=H_G /Delta=No /CrashRecovery=No", {}, "CLONE  a b /Copy=H_G /Delta=No /CrashRecovery=No"},
        {"COPY a b /Copy=H_H", {"SET Copy=H_G"}, "COPY  a b /Copy=G_H"},
        {"SYNC a b /OneWay /Delta", {"SET Delta=No"}, "SYNC  a b /Delta=yes /OneWay=Yes"},
        {"COPY a b /OverwriteSystem=No", {}, "COPY  a b /OverwriteSystem=No  "},
        {"COPY a b /OverwriteSystem", {"SET OverwriteSystem=No"}, "COPY  a b /OverwriteSystem  /SkipSystem=No "},
        {"COPY a b /OnComError=1 /OnError=Exit", {"SET OnComError=3"}, "COPY  a b /OnComError=1 /OnError=Exit"},
        {"COPY a b /OnComError=3", {"SET OnComError=3"}, "COPY  a b"},
        {"COPY a b /D=21-09-2012", {}, "COPY  a b /D=2012-09-21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThroughTheSheet(c.statement, c.settings), c.built) << c.statement;
}

TEST(Statements, WhatADialogHasNoControlForIsKept) {
    // Takes the statement as the dialog built it and adds the parts of the original that the
    // dialog has no control for. In the first case /Compression, /V and the comment return, but /S
    // does not: the dialog has a box for it, so its absence is an edit.
    const auto edited = [](const char* original, const char* built) {
        return WithUneditedParts(built, Parsed(original));
    };
    EXPECT_EQ(edited("COPY a b /S /Compression=Low /V ;nightly", "COPY a c"),
              "COPY a c /Compression=Low /V=Yes ;nightly");
    EXPECT_EQ(edited("CONNECT x.kjc /OverwriteExisting=No", "Connect /Mode=Guest"),
              "Connect /Mode=Guest /OverwriteExisting=No");
    EXPECT_EQ(edited("RUN a /Guest /RunMode=Hidden", "Run b /TimeOut=5"), "Run b /TimeOut=5 /RunMode=Hidden");
    EXPECT_EQ(edited("WAIT 10:00:00 2030-01-01", "WAIT /Mode=Delay 00:00:01"), "WAIT /Mode=Delay 00:00:01");
}

TEST(Statements, RunRoundsItsTimeOutToARow) {
    // The time-out is a row in a list: 12 becomes 10 and 999 becomes 600, while 1000 is a row
    // itself. Without the option it is 60.
    const std::pair<const char*, const char*> cases[] = {
        {R"(RUN "" /Guest=Yes)", R"(Run "" /Guest /TimeOut=60)"}, {"RUN a /Guest=No /Timeout=12", "Run a /TimeOut=10"},
        {"RUN a.exe /Timeout=0", R"(Run "a.exe" /TimeOut=0)"},    {"RUN a /Timeout=999", "Run a /TimeOut=600"},
        {"RUN a /Timeout=1000", "Run a /TimeOut=1000"},
    };
    for (const auto& [statement, built] : cases)
        EXPECT_EQ(BuildRunStatement(ReadRunForm(Parsed(statement), Globals())), built);
}

TEST(Statements, APathThatIsMissingOrCannotBeWrittenGivesNoStatement) {
    // The longest path that fits must come back whole, and one character more must give no
    // statement.
    const std::string longest(kMaxTokenLength, 'x');
    EXPECT_EQ(TextOf(Parsed(*BuildDeleteStatement({longest})), SP_Source), longest);
    // The quote in the second path would end the quoted text early and turn /S into a real switch.
    for (const std::string& path : {std::string(), std::string(R"(C:\a" /S ")"), longest + 'x'}) {
        EXPECT_FALSE(BuildDeleteStatement({path})) << path;
        EXPECT_FALSE(BuildMessageStatement({path})) << path;
        EXPECT_FALSE(BuildInventoryStatement({.step = InventoryStep::Complete, .path = path})) << path;
    }
    // The command and the path share one token, so a path that fills the token alone is too long
    // here.
    EXPECT_FALSE(BuildMessageStatement({longest})) << "the command's own name counts too";
    EXPECT_FALSE(BuildRunStatement({R"("a b.exe" "c")"}));
}

TEST(Statements, UneditedFormsGiveTheirStatementsBack) {
    // The comparison is exact, so these texts must already have the builder's spelling, option
    // order and two-digit times.
    for (const char* text :
         {"WAIT /Mode=Delay 00:10:00", "WAIT /Mode=Until 13:30:00 2031-02-28", "WAIT /Mode=Until 23:60:60",
          R"(WAIT /Mode=WeekDay /Days="1,5" 08:00:00)", R"(WAIT /Mode=MonthDay /Days="7,35" 08:00:00)"})
        EXPECT_EQ(BuildWaitStatement(ReadWaitForm(Parsed(text))), text);
    for (const char* text : {"Connect /Mode=Guest", R"(Connect /Mode=Phonebook "%TEMP%\hosts.kjc")",
                             R"(Connect /Mode=CommProfile /Profile="TCP" /Name="a" /GWName="g" /LoginName="n")"
                             R"( /LoginPassword="00FF" /LoginDomain="d" /LoginCredentials=Yes)"})
        EXPECT_EQ(BuildConnectStatement(ReadConnectForm(Parsed(text))), text);
    for (const char* text :
         {R"(USERCMD "GET_INVENTORY=SI_RETRIEVE")", R"(USERCMD "GET_INVENTORY=SI_COMPLETE C:\a b.xml")"})
        EXPECT_EQ(BuildInventoryStatement(ReadInventoryForm(Parsed(text))), text);
    const char* const message = R"(USERCMD "SHOWMSG=C:\a=b.txt")";
    EXPECT_EQ(BuildMessageStatement(ReadMessageForm(Parsed(message))), message);
    const char* const del = R"(DEL "C:\Old" /Guest /S /H /F)";
    EXPECT_EQ(BuildDeleteStatement(ReadDeleteForm(Parsed(del))), del);
}

TEST(Statements, WaitIsRewrittenOrRefused) {
    // A time alone means Repeat, and a date makes it Until. The day list "31, 0,32,2," loses 0 and
    // 32, which no month has, and is sorted to "2,31". The hour 4294967297 is 2^32 + 1: cut to 32
    // bits it would be 1 and pass as a valid time.
    const std::pair<const char*, const char*> cases[] = {
        {"WAIT 0:0:5 /Delay", "WAIT /Mode=Delay 00:00:05"},
        {"WAIT 12:00:00", "WAIT /Mode=Repeat 12:00:00"},
        {"WAIT 12:00:00 /Mode=Repeate", "WAIT /Mode=Repeat 12:00:00"},
        {"WAIT 12:00:00 24-12-2030", "WAIT /Mode=Until 12:00:00 2030-12-24"},
        {R"(WAIT 1:2:3 /Mode=MonthDate /Days="31, 0,32,2,")", R"(WAIT /Mode=MonthDate /Days="2,31" 01:02:03)"},
        {"WAIT 24:00:00", "Invalid time"},
        {"WAIT 00:61:00", "Invalid time"},
        {"WAIT 4294967297:00:00", "Invalid time"},
        {"WAIT 12:00:00 2024-02-30", "Invalid date"},
        {"WAIT 12:00:00 1998-12-31", "Invalid date"},
        {R"(WAIT 12:00:00 /Mode=WeekDay /Days="8")", "Please select days."},
    };
    for (const auto& [statement, outcome] : cases) {
        const WaitForm form = ReadWaitForm(Parsed(statement));
        const char* problem = WaitFormProblem(form);
        EXPECT_EQ(problem ? problem : BuildWaitStatement(form), outcome) << statement;
    }
}

TEST(Statements, MidnightIsTwelveAmAndNoonTwelvePm) {
    EXPECT_EQ(ToClockHour(0), (ClockHour{12, false}));
    EXPECT_EQ(ToClockHour(12), (ClockHour{12, true}));
    EXPECT_EQ(ToClockHour(13), (ClockHour{1, true}));
    // 24 is included, so it must come back as 24 and not as midnight's 0.
    for (uint32_t hour = 0; hour <= 24; ++hour)
        EXPECT_EQ(FromClockHour(ToClockHour(hour)), hour);
}

TEST(Statements, AOneStepMessageIsCopiedAndThenShown) {
    // tm counts months from 0 and years from 1900: month 2 and year 124 give 2024-03, as in the
    // target name below.
    const std::tm now{.tm_sec = 9, .tm_min = 7, .tm_hour = 14, .tm_mday = 5, .tm_mon = 2, .tm_year = 124};
    const std::string target = R"(%RootConfig%Messages\2024-03-05,14-07-09;Script-Generated.)";
    EXPECT_EQ(ExpandOneStep(R"(USERCMD "SHOWMSGONE=C:\Notes\hello.rtf")", now),
              (Lines{R"(COPY "C:\Notes\hello.rtf" ")" + target + "rtf\" /Copy=G_H",
                     "USERCMD \"SHOWMSG=" + target + "rtf\""}));
    // A name without an extension gets "txt". The dot in the folder "a.b" must not be taken for
    // one.
    for (const std::string path : {"hello.rtf", R"(C:\a.b\hello)"})
        EXPECT_EQ(ExpandOneStep("USERCMD \"SHOWMSGONE=" + path + '"', now).at(1),
                  "USERCMD \"SHOWMSG=" + target + "txt\"");
    // The word INVENTORY in the file name must not make this an inventory step.
    EXPECT_EQ(StepKindOf(R"(USERCMD "SHOWMSG=C:\INVENTORY.TXT")"), ScriptStepKind::Message);
}

}  // namespace
}  // namespace qov::test
