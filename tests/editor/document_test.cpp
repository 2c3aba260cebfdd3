#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>

#include "common/basics/strings.h"
#include "editor/document/global_settings.h"
#include "editor/statements/statement_text.h"
#include "editor/statements/transfer_form.h"
#include "script_text.h"

namespace qov::test {
namespace {

Lines AllLines(std::string text) {
    TextLineReader reader = ReaderOf(std::move(text));
    Lines lines;
    while (auto line = ReadTextLine(reader))
        lines.push_back(*line);
    return lines;
}

ScriptDocument ScriptOf(const Lines& body) {
    LoadedScript loaded = LoadText("Script\r\n" + Joined(body) + "ScriptEnd\r\n");
    EXPECT_EQ(loaded.errors, Lines{});
    return std::move(loaded.document);
}

TEST(ScriptDocuments, LinesEndAtAnyRunOfCrAndLf) {
    EXPECT_EQ(AllLines("\na\r\nb\rc\n\n\r\nd"), (Lines{"", "a", "b", "c", "d"}));
    EXPECT_EQ(AllLines(""), Lines{});
    const std::string almostFull(999, 'x');
    EXPECT_EQ(AllLines(almostFull + "\r\na" + std::string(3000, '\n') + "b"), (Lines{almostFull, "a", "b"}));
    EXPECT_EQ(AllLines(almostFull + "yz\n"), (Lines{almostFull + 'y', "z"}));
}

TEST(ScriptDocuments, AFileInNormalFormIsSavedAsItWasLoaded) {
    const std::string file =
        Joined({";Nightly", ";*************************", "Script", "SET Copy=H_G", "SET Timeout=5", "",
                "WAIT 10:00:00 /Delay", "", "CONNECT a.kjc", R"(COPY "C:\My Files" D:\x /S    ;why)", "RUN a.exe",
                "LOGOFF", "ConnectEnd", "", "CONNECT /Mode=Guest", "", "ConnectEnd", "RUN b.exe /Guest", "ScriptEnd"});
    const LoadedScript loaded = LoadText(file);
    EXPECT_EQ(loaded.errors, Lines{});
    EXPECT_EQ(loaded.document.description, "Nightly");
    EXPECT_EQ(FormatScriptFile(loaded.document), file);
}

TEST(ScriptDocuments, StatementsWithoutADialogStayWhereTheyStoodAsTheyWereWritten) {
    struct Kept {
        size_t block;  // 0 for the top level
        std::string line;
        ScriptStepKind kind;
    };
    const Kept kept[] = {
        {0, "global  Log=x.log   ;quiet", ScriptStepKind::UserCommand},
        {2, R"(browse "C:\My Files\" /First)", ScriptStepKind::UserCommand},
        {2, "Inventory  a.xml", ScriptStepKind::UserCommand},
        {2, "GLOBAL /Delta=No", ScriptStepKind::UserCommand},
        {0, "INVENTORY b.xml", ScriptStepKind::UserCommand},
    };
    const std::string file =
        Joined({";Round", ";*************************", "Script", "SET Timeout=5", "", kept[0].line, "", "CONNECT a",
                kept[1].line, "COPY a b", kept[2].line, kept[3].line, "ConnectEnd", kept[4].line, "ScriptEnd"});
    const LoadedScript loaded = LoadText(file);
    EXPECT_EQ(loaded.errors, Lines{});
    EXPECT_EQ(loaded.document.description, "Round");
    EXPECT_EQ(FormatScriptFile(loaded.document), file);

    const EditorStep& root = loaded.document.root;
    EXPECT_EQ(ChildTexts(root), (Lines{"Global Settings", kept[0].line, "CONNECT a", kept[4].line}));
    EXPECT_EQ(ChildTexts(root.children.at(2)), (Lines{kept[1].line, "COPY a b", kept[2].line, kept[3].line}));
    for (const Kept& statement : kept) {
        const std::vector<EditorStep>& steps =
            statement.block ? root.children.at(statement.block).children : root.children;
        const auto step = std::ranges::find(steps, statement.line, &EditorStep::text);
        ASSERT_NE(step, steps.end()) << statement.line;
        EXPECT_EQ(step->kind, statement.kind) << statement.line;
    }
}

// A file for the script to include, named as a script names it, and removed at the end of the test.
class IncludedFile {
public:
    explicit IncludedFile(const char* text)
        : path_(testing::TempDir() + Format("qov-include-%d", testing::UnitTest::GetInstance()->random_seed())) {
        std::FILE* file = std::fopen(path_.c_str(), "w");
        EXPECT_NE(file, nullptr);
        if (file) {
            std::fputs(text, file);
            std::fclose(file);
        }
    }
    ~IncludedFile() { std::remove(path_.c_str()); }

    std::string Include() const { return "@\"" + path_ + '"'; }

private:
    std::string path_;
};

TEST(ScriptDocuments, LinesThatIncludeAFileOrDoNotParseAreSavedAsTheyWereWritten) {
    const IncludedFile options("/SkipHidden /Delta\n");
    const std::string include = options.Include();
    const std::string script = Joined({";Kept", ";*************************", "Script", "SET " + include,
                                       "SET Timeout=5", "", "COPPY a b", "", "CONNECT a", "copy a b " + include,
                                       "COPY a b @missing.txt", "COPY a b /Oops", "ConnectEnd", "ScriptEnd"});
    const LoadedScript loaded = LoadText(script);
    EXPECT_EQ(loaded.errors, (Lines{"Syntax error: line 6 Error#: 204h - COPPY a b",
                                    "Syntax error: line 9 Error#: 20Ah - COPY a b @missing.txt",
                                    "Syntax error: line 10 Error#: 208h - COPY a b /Oops"}));
    EXPECT_TRUE(loaded.isScript);
    EXPECT_EQ(FormatScriptFile(loaded.document), script);
    EXPECT_TRUE(IsYes(loaded.document.globals, SP_SkipHidden)) << "the included file was read";

    const std::vector<EditorStep>& top = loaded.document.root.children;
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[1].kind, ScriptStepKind::UserCommand);
    const std::vector<EditorStep>& block = top[2].children;
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0].kind, ScriptStepKind::Copy);
    EXPECT_EQ(block[1].kind, ScriptStepKind::UserCommand);
    EXPECT_EQ(block[2].kind, ScriptStepKind::UserCommand);
}

TEST(ScriptDocuments, AnXConnectBlockIsKeptAsWrittenAndItsStepsAreNotReported) {
    const Lines block = {"xCONNECT 0pxr00000000000001", "COPY a  b", "LOGOFF", "ConnectEnd"};
    const std::string file =
        Joined({";x", ";*************************", "Script", "SET Timeout=5", "", block[0], block[1], block[2], "",
                "CONNECT h", "COPY d e", "ConnectEnd", block[3], "xconnectend", "DEL f", "ScriptEnd"});
    const LoadedScript loaded = LoadText(file);
    EXPECT_EQ(loaded.errors, Lines{"Syntax error: line 13 Error#: 302h - DEL f"}) << "only after the block ends";
    EXPECT_EQ(FormatScriptFile(loaded.document), file);

    const EditorStep& root = loaded.document.root;
    EXPECT_EQ(ChildTexts(root),
              (Lines{"Global Settings", block[0], block[1], block[2], "CONNECT h", block[3], "xconnectend", "DEL f"}));
    for (const EditorStep& step : root.children) {
        if (step.kind != ScriptStepKind::GlobalSettings && step.kind != ScriptStepKind::Connect) {
            EXPECT_EQ(step.kind, ScriptStepKind::UserCommand) << step.text;
        }
    }
}

TEST(ScriptDocuments, ASetLineThatIncludesAFileIsKeptAndWhatIsSetLaterStillHolds) {
    const IncludedFile options("/SkipHidden /Delta=No\n");
    const std::string include = "SET " + options.Include();
    struct Case {
        Lines loaded;
        Lines settings;  // the SET lines that are saved
    };
    const Case cases[] = {
        {{include, "SET Delta=Yes"}, {include, "SET Delta=Yes"}},
        {{include, "SET SkipHidden=No /Delta=Yes"}, {include, "SET SkipHidden=No /Delta"}},
        // The Copy line goes, as a line that sets the same thing again replaces it, but not to before the include.
        {{"SET Copy=H_H", include, "SET Copy=G_G /Delta=Yes"}, {include, "SET Copy=G_G /Delta"}},
        {{"SET Delta=Yes /Copy=H_G", include}, {include, "SET Copy=H_G"}},
    };
    const auto effective = [](const CmdLine& globals) {
        return std::pair(IsYes(globals, SP_Delta), IsYes(globals, SP_SkipHidden));
    };
    for (const Case& test : cases) {
        ScriptDocument document = ScriptOf(test.loaded);
        EXPECT_EQ(ChildTexts(document.Settings()), test.settings) << test.loaded.back();
        const LoadedScript saved = LoadText(FormatScriptFile(document));
        EXPECT_EQ(effective(saved.document.globals), effective(document.globals)) << test.loaded.back();

        // The Global Settings sheet, applied unchanged, writes what the values are; the file keeps its line.
        for (const std::string& line : ScriptBuildSetLines(ReadTransferForm({}, document.globals)))
            EXPECT_EQ(ScriptEditAddGlobal(document, line), CMDERR_NONE) << line;
        ScriptEditShowGlobals(document);
        const Lines shown = ChildTexts(document.Settings());
        EXPECT_EQ(std::ranges::count(shown, include), 1) << test.loaded.back();
        EXPECT_EQ(effective(LoadText(FormatScriptFile(document)).document.globals), effective(document.globals))
            << test.loaded.back();
    }
}

TEST(ScriptDocuments, IntegersAreReadAndWrittenAcrossTheUnsignedRange) {
    const std::string script = Joined({";", ";*************************", "Script",
                                       "SET Encryption1=3000000000 /Encryption2=4294967295", "", "ScriptEnd"});
    const LoadedScript loaded = LoadText(script);
    EXPECT_EQ(loaded.errors, Lines{});
    EXPECT_EQ(FormatScriptFile(loaded.document), script);
    EXPECT_EQ(*CmdLineGetInt(loaded.document.globals, SP_Encryption1), 3000000000u);
    EXPECT_EQ(*CmdLineGetInt(loaded.document.globals, SP_Encryption2), 4294967295u);
}

TEST(ScriptDocuments, ALineIsNormalisedOnlyWhenThatKeepsItsMeaning) {
    const Lines asWritten = {"copy a b /OverwriteExisting=No", "move /Target=b /Source=a",
                             "DEL " + std::string(258, 'x')};
    Lines block = asWritten;
    block.insert(block.begin(), {"CONNECT x", R"(copy   "a", b -s=yes)"});
    block.push_back("CONNECTEND");

    Lines expected = asWritten;
    expected.insert(expected.begin(), "COPY a b /S");
    EXPECT_EQ(ChildTexts(ScriptOf(block).root.children.at(1)), expected);
}

TEST(ScriptDocuments, BadLinesAreReportedAndKeptWhereTheyStood) {
    const LoadedScript loaded =
        LoadText(Joined({";x", "SET Delta=No", "Script", "FOO", "COPY a b", "BROWSE C:\\ /First", "ConnectEnd",
                         "CONNECT /LoginPassword=00FF /Oops", "COPY c d", "ConnectEnd", "CONNECT a", "LOGOFF"}));
    ASSERT_EQ(loaded.errors.size(), 10u);
    EXPECT_EQ(loaded.errors[0], "Syntax error: line 2 Error#: 300h - SET Delta=No");
    EXPECT_EQ(loaded.errors[1], "Syntax error: line 4 Error#: 204h - FOO");
    EXPECT_EQ(loaded.errors[2], "Syntax error: line 5 Error#: 302h - COPY a b");
    EXPECT_EQ(loaded.errors[3], "Syntax error: line 6 Error#: 302h - BROWSE C:\\ /First");
    EXPECT_EQ(loaded.errors[4], "Syntax error: line 7 Error#: 302h - ConnectEnd");
    EXPECT_EQ(loaded.errors[5].find("00FF"), std::string::npos);
    EXPECT_EQ(loaded.errors[6], "Syntax error: line 9 Error#: 302h - COPY c d");
    EXPECT_EQ(loaded.errors[7], "Syntax error: line 10 Error#: 302h - ConnectEnd");
    EXPECT_EQ(loaded.errors[8], "Syntax error: line 13 Error#: 301h - LOGOFF");
    EXPECT_EQ(loaded.errors[9], "Syntax error: line 13 Error#: 303h - LOGOFF");
    EXPECT_TRUE(loaded.isScript);
    // A CONNECT with a typing error keeps its block's lines, so that mending the one line brings the block back.
    EXPECT_EQ(ChildTexts(loaded.document.root),
              (Lines{"Global Settings", "SET Delta=No", "FOO", "COPY a b", "BROWSE C:\\ /First", "ConnectEnd",
                     "CONNECT /LoginPassword=00FF /Oops", "COPY c d", "ConnectEnd", "CONNECT a"}));
    for (const EditorStep& kept : std::span(loaded.document.root.children).subspan(1, 8))
        EXPECT_EQ(kept.kind, ScriptStepKind::UserCommand) << kept.text;
    EXPECT_TRUE(IsYes(loaded.document.globals, SP_Delta));  // a SET outside the script sets nothing

    const LoadedScript unframed = LoadText("CONNECT a\nConnectEnd\n");
    EXPECT_EQ(unframed.errors, Lines{"Syntax error: line 3 Error#: 301h - ConnectEnd"});
    EXPECT_TRUE(unframed.isScript);
    EXPECT_FALSE(LoadText("Dear Ann,\r\n\r\nsee you soon.\r\n").isScript);
}

TEST(ScriptDocuments, SetLinesAreHoistedAndTheLastWinsWithoutLosingTheOthers) {
    const ScriptDocument document = ScriptOf({"SET Copy=G_G /SkipHidden /Delta=No", "SET Log=a", "CONNECT x",
                                              "SET Delta=Yes", "CONNECTEND", "SET LogDescription=b", "SET Log=c"});
    EXPECT_EQ(ChildTexts(document.Settings()),
              (Lines{"SET Delta=Yes", "SET Copy=G_G", "SET SkipHidden=Yes", "SET Log=c", "SET LogDescription=b"}));
    EXPECT_TRUE(IsYes(document.globals, SP_Delta));
}

TEST(ScriptDocuments, ShowingTheGlobalSettingsRewritesWhatTheSheetKnowsAndKeepsTheRest) {
    ScriptDocument document = ScriptOf({"SET Compression=Low", "SET Copy=H_H", "SET OnError=None", "SET Log=null"});
    for (const std::string& line : ScriptBuildSetLines(ReadTransferForm({}, document.globals)))
        EXPECT_EQ(ScriptEditAddGlobal(document, line), CMDERR_NONE) << line;
    ScriptEditShowGlobals(document);
    EXPECT_EQ(ChildTexts(document.Settings()),
              (Lines{"SET Compression=Low", "SET Copy=G_H", "SET OnError=None", "SET Log=None", "SET Delta=Yes",
                     "SET CrashRecovery=Yes", "SET OverwriteExisting=No", "SET OverwriteSystem=No",
                     "SET OverwriteReadOnly=No", "SET OverwriteHidden=No", "SET OnComError=Exit", "SET AtEnd=None",
                     "SET UnloadGuest=No", "SET LogAppend=No"}));
}

TEST(ScriptDocuments, StepsGoWhereTheSelectionSaysAndABlockIsNeverLeftWithoutAChild) {
    ScriptDocument document = NewScriptDocument("x");
    const StepId connect = AddStep(document, document.Settings().id, false, "CONNECT a");
    const auto block = [&] { return ChildTexts(*FindStep(document.root, connect)); };
    EXPECT_EQ(block(), Lines{""});

    const StepId logoff = AddStep(document, connect, true, "LOGOFF");
    const StepId first = AddStep(document, connect, true, "DEL a");
    const StepId middle = AddStep(document, first, true, "DEL b");
    AddStep(document, connect, false, "WAIT 1:0:0");
    EXPECT_EQ(block(), (Lines{"DEL a", "DEL b", "LOGOFF"}));
    EXPECT_EQ(ChildTexts(document.root), (Lines{"Global Settings", "CONNECT a", "WAIT 1:0:0"}));

    RewriteStep(document, connect, "CONNECT b");
    EXPECT_EQ(DeleteStep(document, middle), logoff);
    EXPECT_EQ(DeleteStep(document, logoff), first);
    const StepId placeholder = DeleteStep(document, first);
    EXPECT_EQ(block(), Lines{""});

    AddStep(document, placeholder, true, R"(USERCMD "GET_INVENTORY=SI_ONE_STEP")");
    EXPECT_EQ(block(), (Lines{R"(USERCMD "GET_INVENTORY=SI_GENERATE")", R"(USERCMD "GET_INVENTORY=SI_RETRIEVE")",
                              R"(COPY "%TEMP%\si_out.xml" "%TEMP%\si_out.xml" /Copy=H_G /H)",
                              R"(USERCMD "GET_INVENTORY=SI_COMPLETE %TEMP%\si_out.xml")"}));
    EXPECT_EQ(FindStep(document.root, connect)->children[2].kind, ScriptStepKind::Copy);
}

TEST(ScriptDocuments, EveryStepOfALongScriptIsSaved) {
    Lines block(6000, "LOGOFF");
    block.front() = "CONNECT a";
    block.back() = "ConnectEnd";
    EXPECT_TRUE(FormatScriptFile(ScriptOf(block)).ends_with(Joined(block) + "ScriptEnd\r\n"));
}

}  // namespace
}  // namespace qov::test
