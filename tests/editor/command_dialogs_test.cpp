#include "editor/commands/edit_command.h"
#include "editor/document/global_settings.h"
#include "editor_fixture.h"
#include "script/language/password_scrambler.h"
#include "script/runtime/password_key.h"
#include "script_text.h"

namespace qov::test {
namespace {

enum Page { kGeneral, kTransfer, kCopy, kOverwrite, kAdvanced };

class CommandDialogs : public EditorFixture {
protected:
    ~CommandDialogs() override { ui_.reset(); }

    HWND Edit(std::string statement, std::string_view caption) {
        result_ = ui_->Start([=, this] { return ScriptEditCommand(nullptr, statement, document_); });
        const HWND dialog = WaitForWindow(caption);
        Settle(dialog);
        return dialog;
    }

    // The statement, or "cancelled" or "refused".
    std::string Finish(HWND dialog, int button = ZWL_IDOK) {
        Click(dialog, button);
        if (!WaitUntil([&] { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
            return "refused";
        return result_.get().value_or("cancelled");
    }

    static void ExpectRefusedAt(HWND dialog, int field) {
        Click(dialog, ZWL_IDOK);
        GUITHREADINFO thread{.cbSize = sizeof thread};
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
        EXPECT_EQ(GetDlgCtrlID(thread.hwndFocus), field);
    }

    static void ExpectProblem(HWND dialog, std::string_view text, int button = ZWL_IDOK) {
        Click(dialog, button);
        EXPECT_EQ(AnswerMessageBox("QOV Error"), text);
    }

    static int LeftOf(HWND dialog, int id) {
        RECT area{};
        GetWindowRect(Control(dialog, id), &area);
        return area.left;
    }

    ScriptDocument document_ = NewScriptDocument("test.kjs");
    std::future<std::optional<std::string>> result_;
};

TEST_F(CommandDialogs, RunAndDelete) {
    HWND dialog = Edit(R"(RUN "" /Guest=No /RunMode=Hidden)", "Run Program");
    EXPECT_FALSE(IsEnabled(dialog, IDC_RUN_BROWSE));
    Type(dialog, IDC_RUN_PROGRAM, "setup.exe /quiet");
    SaveScreenshot(dialog, "step-run");
    Choose(dialog, IDC_RUN_TIMEOUT, 8, true);
    EXPECT_EQ(Finish(dialog), R"(Run "setup.exe /quiet" /TimeOut=1000 /RunMode=Hidden)");

    dialog = Edit(R"(DEL "" /H)", "Delete");
    ExpectRefusedAt(dialog, IDC_DEL_PATH);
    Type(dialog, IDC_DEL_PATH, R"(C:\" /S "x)");
    ExpectRefusedAt(dialog, IDC_DEL_PATH);
    Type(dialog, IDC_DEL_PATH, R"(C:\Old)");
    Choose(dialog, IDC_DEL_SIDE, 1);
    Check(dialog, IDC_DEL_READ_ONLY);
    SaveScreenshot(dialog, "step-delete");
    EXPECT_EQ(Finish(dialog), R"(DEL "C:\Old" /Guest /H /F)");

    EXPECT_EQ(Finish(Edit("DEL a", "Delete"), ZWL_IDCANCEL), "cancelled");
}

TEST_F(CommandDialogs, UserCommandsOfferOneStepOnlyWhenNew) {
    HWND dialog = Edit(R"(USERCMD "INVENTORY=SI_GENERATE")", "Inventory");
    EXPECT_FALSE(IsEnabled(dialog, IDC_INVENTORY_PATH));
    Choose(dialog, IDC_INVENTORY_STEP, 3, true);
    ExpectRefusedAt(dialog, IDC_INVENTORY_PATH);
    Choose(dialog, IDC_INVENTORY_STEP, 0, true);
    EXPECT_EQ(Finish(dialog), R"(USERCMD "GET_INVENTORY=SI_ONE_STEP")");

    dialog = Edit(R"(USERCMD "GET_INVENTORY=SI_COMPLETE C:\a.xml")", "Inventory");
    EXPECT_EQ(BoxEntries(dialog, IDC_INVENTORY_STEP), (Lines{"Generate", "Retrieve", "Complete"}));
    EXPECT_EQ(TextOf(dialog, IDC_INVENTORY_PATH), R"(C:\a.xml)");
    SaveScreenshot(dialog, "step-inventory");
    Choose(dialog, IDC_INVENTORY_STEP, 1);
    EXPECT_EQ(Finish(dialog), R"(USERCMD "GET_INVENTORY=SI_RETRIEVE")");

    dialog = Edit(R"(USERCMD "SHOWMSG=")", "Send Message");
    Type(dialog, IDC_MESSAGE_PATH, R"( C:\msg.txt )");
    SaveScreenshot(dialog, "step-message");
    EXPECT_EQ(Finish(dialog), R"(USERCMD "SHOWMSGONE=C:\msg.txt")");

    dialog = Edit(R"(USERCMD "SHOWMSG=a.txt")", "Send Message");
    EXPECT_FALSE(IsShown(dialog, IDC_MESSAGE_BROWSE));
    SaveScreenshot(dialog, "step-message-shown");
    EXPECT_EQ(Finish(dialog), R"(USERCMD "SHOWMSG=a.txt")");

    EXPECT_EQ(ScriptEditCommand(nullptr, "USERCMD other", document_), "USERCMD other");
}

TEST_F(CommandDialogs, WaitOnATwelveHourClock) {
    const LocaleSetting clock(LOCALE_STIMEFORMAT, "h:mm:ss tt");
    HWND dialog = Edit("WAIT /Mode=Until 12:30:00 2031-02-28", "Wait Dialog");
    EXPECT_EQ(TextOf(dialog, IDC_WAIT_HOURS) + TextOf(dialog, IDC_WAIT_HALF_DAY), "12PM");
    SaveScreenshot(dialog, "step-wait-until");
    Type(dialog, IDC_WAIT_DAY, "30");
    ExpectProblem(dialog, "Invalid date");
    Type(dialog, IDC_WAIT_DAY, "1");
    Click(dialog, IDC_WAIT_HALF_DAY);
    EXPECT_EQ(Finish(dialog), "WAIT /Mode=Until 00:30:00 2031-02-01");

    const std::pair<const char*, const char*> delays[] = {{"WAIT 13:00:00", "WAIT /Mode=Delay 01:00:00"},
                                                          {"WAIT 00:05:00", "WAIT /Mode=Delay 00:05:00"},
                                                          {"WAIT 13:00:00 /Delay", "WAIT /Mode=Delay 13:00:00"}};
    for (const auto& [statement, delay] : delays) {
        dialog = Edit(statement, "Wait Dialog");
        Choose(dialog, IDC_WAIT_MODE, 0, true);
        EXPECT_FALSE(IsShown(dialog, IDC_WAIT_HALF_DAY));
        SaveScreenshot(dialog, "step-wait-delay");
        EXPECT_EQ(Finish(dialog), delay);
    }
}

TEST_F(CommandDialogs, WaitFollowsTheUsersDateOrder) {
    const LocaleSetting clock(LOCALE_STIMEFORMAT, "HH:mm:ss");
    const std::pair<const char*, std::array<int, 3>> orders[] = {
        {"MM-dd-yyyy", {IDC_WAIT_MONTH, IDC_WAIT_DAY, IDC_WAIT_YEAR}},
        {"dd-MM-yyyy", {IDC_WAIT_DAY, IDC_WAIT_MONTH, IDC_WAIT_YEAR}},
        {"yyyy-MM-dd", {IDC_WAIT_YEAR, IDC_WAIT_MONTH, IDC_WAIT_DAY}}};
    for (const auto& [format, fields] : orders) {
        const LocaleSetting date(LOCALE_SSHORTDATE, format);
        const HWND dialog = Edit("WAIT 13:30:00 2031-02-28", "Wait Dialog");
        SaveScreenshot(dialog, std::string("step-wait-") + format);
        EXPECT_EQ(TextOf(dialog, IDC_WAIT_HOURS), "13");
        for (size_t i = 1; i < fields.size(); ++i) {
            EXPECT_LT(LeftOf(dialog, fields[i - 1]), LeftOf(dialog, fields[i])) << format;
            EXPECT_EQ(GetNextDlgTabItem(dialog, Control(dialog, fields[i - 1]), FALSE), Control(dialog, fields[i]));
        }
        EXPECT_EQ(Finish(dialog), "WAIT /Mode=Until 13:30:00 2031-02-28");
    }
}

TEST_F(CommandDialogs, DaysArePickedForEachKindOfRepeat) {
    const struct {
        int row;
        const char* picker;
        int lastDay;
        const char* statement;
    } kinds[] = {{3, "Days of the Week", 7, R"(WAIT /Mode=WeekDay /Days="1,7" 08:00:00)"},
                 {4, "Days of the Month", 35, R"(WAIT /Mode=MonthDay /Days="1,35" 08:00:00)"},
                 {5, "Dates of the Month", 31, R"(WAIT /Mode=MonthDate /Days="1,31" 08:00:00)"}};
    for (const auto& kind : kinds) {
        const HWND dialog = Edit("WAIT 08:00:00", "Wait Dialog");
        Choose(dialog, IDC_WAIT_MODE, kind.row);
        SaveScreenshot(dialog, "step-wait-repeat");
        for (const int button : {ZWL_IDCANCEL, ZWL_IDOK}) {
            ExpectProblem(dialog, "Please select days.");
            Click(dialog, IDC_WAIT_SELECT_DAYS);
            const HWND picker = WaitForWindow(kind.picker);
            Click(picker, IDC_PICK_FIRST_DAY);
            Click(picker, IDC_PICK_FIRST_DAY + kind.lastDay - 1);
            SaveScreenshot(picker, "step-wait-days-" + std::to_string(kind.lastDay));
            Click(picker, button);
        }
        EXPECT_EQ(Finish(dialog), kind.statement);
    }
}

TEST_F(CommandDialogs, ConnectByPhonebookNeedsTheFile) {
    SetEnvironmentVariableA("BOOKS", folder_.Path().c_str());
    HWND dialog = Edit(R"(CONNECT "")", "Connect to Host");
    Type(dialog, IDC_CONNECT_PHONEBOOK, R"("%BOOKS%\hosts.kjc")");
    SaveScreenshot(dialog, "step-connect-phonebook");
    ExpectProblem(dialog, "Error 2 File not found");
    folder_.Write("hosts.kjc", "");
    EXPECT_EQ(Finish(dialog), R"(Connect /Mode=Phonebook "%BOOKS%\hosts.kjc")");

    EXPECT_EQ(Finish(Edit("CONNECT qov-local", "Connect to Host")), R"(Connect /Mode=Phonebook "qov-local")");
}

TEST_F(CommandDialogs, ConnectByProfileKeepsItsPasswordOutOfSight) {
    HWND dialog = Edit(R"(CONNECT "")", "Connect to Host");
    Choose(dialog, IDC_CONNECT_MODE, 1, true);
    EXPECT_EQ(TextOf(dialog, IDC_CONNECT_PROFILE), "UDP");
    EXPECT_FALSE(IsShown(dialog, IDC_CONNECT_GATEWAY));
    Choose(dialog, IDC_CONNECT_PROFILE, 2, true);
    EXPECT_EQ(TextOf(dialog, IDC_CONNECT_ADDRESS_LABEL), "Phone number :");
    Choose(dialog, IDC_CONNECT_PROFILE, 10, true);
    EXPECT_TRUE(IsShown(dialog, IDC_CONNECT_GATEWAY));
    ExpectRefusedAt(dialog, IDC_CONNECT_ADDRESS);
    Type(dialog, IDC_CONNECT_ADDRESS, " 127.0.0.1 ");
    Type(dialog, IDC_CONNECT_NAME, "a\"b");
    ExpectRefusedAt(dialog, IDC_CONNECT_NAME);
    Type(dialog, IDC_CONNECT_NAME, "ann");
    Type(dialog, IDC_CONNECT_PASSWORD, "se\"cret");
    SaveScreenshot(dialog, "step-connect-profile");

    const std::string start = R"(Connect /Mode=CommProfile /Profile="TCP" /Name="127.0.0.1" /LoginName="ann")";
    const std::string withPassword = start + " /LoginPassword=\"" +
                                     *PasswordScramble("se\"cret", PasswordDirection::Scramble, ScriptPasswordKey()) +
                                     "\" /LoginCredentials=No";
    EXPECT_EQ(Finish(dialog), withPassword);

    dialog = Edit(withPassword, "Connect to Host");
    EXPECT_EQ(GetWindowTextLengthA(Control(dialog, IDC_CONNECT_PASSWORD)), 15);
    EXPECT_EQ(Finish(dialog), withPassword);

    dialog = Edit(withPassword, "Connect to Host");
    Type(dialog, IDC_CONNECT_PASSWORD, "");
    EXPECT_EQ(Finish(dialog), start + " /LoginCredentials=No");
}

TEST_F(CommandDialogs, TheSheetRefusesMissingPathsAndWritesEveryPage) {
    const HWND sheet = Edit(R"(SYNC "" "" /H)", "Synchronize Command");
    EXPECT_TRUE(IsEnabled(sheet, IDC_GENERAL_SOURCE_FOLDERS));
    EXPECT_FALSE(IsEnabled(sheet, IDC_GENERAL_SOURCE_FILES));
    Type(sheet, IDC_GENERAL_SOURCE, R"("C:\My Files\*.*")");
    Choose(sheet, IDC_GENERAL_FROM, 0, true);
    EXPECT_EQ(TextOf(sheet, IDC_GENERAL_TO), "Guest");
    EXPECT_FALSE(IsEnabled(sheet, IDC_GENERAL_SOURCE_FOLDERS));

    SelectPage(sheet, kTransfer);
    Check(sheet, IDC_TRANSFER_CRASH_RECOVERY, false);
    SelectPage(sheet, kCopy);
    for (const int box : {IDC_COPY_NEWER, IDC_COPY_ONE_WAY, IDC_COPY_SUBFOLDERS})
        Check(sheet, box);
    Type(sheet, IDC_COPY_YEAR, "2024");
    Type(sheet, IDC_COPY_MONTH, "2");
    Type(sheet, IDC_COPY_DAY, "29");
    SelectPage(sheet, kOverwrite);
    Check(sheet, IDC_OVERWRITE_READ_ONLY, false);
    SelectPage(sheet, kAdvanced);
    EXPECT_FALSE(IsEnabled(sheet, IDC_ADVANCED_LOG));
    Choose(sheet, IDC_ADVANCED_ON_COM_ERROR, 2);
    Choose(sheet, IDC_ADVANCED_ON_ERROR, 11);
    for (int page = kGeneral; page <= kAdvanced; ++page) {
        SelectPage(sheet, page);
        SaveScreenshot(sheet, "step-sync-" + std::to_string(page));
    }

    ExpectProblem(sheet, "No valid files selected.", IDOK);
    Settle(sheet);
    EXPECT_TRUE(IsShown(sheet, IDC_GENERAL_TARGET));
    Type(sheet, IDC_GENERAL_TARGET, R"(D:\x)");
    EXPECT_EQ(Finish(sheet, IDOK), R"(SYNC  "C:\My Files\*.*" D:\x /Copy=H_G /CrashRecovery=No /D=2024-02-29 /S /H)"
                                   " /OneWay=Yes /OverwriteReadOnly=No   /OnComError=1 /OnError=9");
}

TEST_F(CommandDialogs, AnUntouchedSheetKeepsEverySwitchAndRefusesAnInvalidDate) {
    const char* const move = "MOVE  a b /Delta=No /U /OverwriteExisting=No   /OverwriteHidden=No  /OnError=Exit";
    EXPECT_EQ(Finish(Edit(move, "Move dialog"), IDOK), move);

    const HWND sheet = Edit("COPY a b /D=2024-02-30 /S", "Copy dialog");
    ExpectProblem(sheet, "Invalid date", IDOK);
    Settle(sheet);
    EXPECT_TRUE(IsShown(sheet, IDC_COPY_DAY));
    Type(sheet, IDC_COPY_DAY, "28");
    EXPECT_EQ(Finish(sheet, IDOK), "COPY  a b /D=2024-02-28 /S");
}

TEST_F(CommandDialogs, ADialogClosedWithoutAChangeKeepsTheFileThatALineIncludes) {
    const auto include = [&](std::string_view name, std::string_view text) {
        return "@\"" + folder_.Write(name, text) + '"';
    };
    const std::string copy = "COPY " + include("copy.txt", "a b /S /Delta=No") + " /H";
    EXPECT_EQ(Finish(Edit(copy, "Copy dialog"), IDOK), copy);
    const std::string wait = "WAIT " + include("wait.txt", "10:00:00 /Delay");
    EXPECT_EQ(Finish(Edit(wait, "Wait Dialog")), wait);
    const std::string del = "DEL " + include("del.txt", R"("C:\Old files" /S)") + " /Guest";
    EXPECT_EQ(Finish(Edit(del, "Delete")), del);

    // A change is written as the dialog builds it.
    const HWND dialog = Edit(del, "Delete");
    Check(dialog, IDC_DEL_READ_ONLY);
    EXPECT_EQ(Finish(dialog), R"(DEL "C:\Old files" /Guest /S /F)");
}

// PropertySheet may answer 0 after OK, when no page has reported a change; a sheet that is gone once its pages have
// accepted OK stands for that.
TEST_F(CommandDialogs, OkKeepsTheStatementWhateverPropertySheetAnswers) {
    const HWND sheet = Edit("COPY a b", "Copy dialog");
    SelectPage(sheet, kCopy);
    Check(sheet, IDC_COPY_SUBFOLDERS);
    ui_->Call([=] {
        EXPECT_TRUE(PropSheet_Apply(sheet));
        DestroyWindow(sheet);
    });
    EXPECT_EQ(result_.get(), "COPY  a b /S");
}

TEST_F(CommandDialogs, GlobalSettingsChangeOnlyOnOk) {
    for (const int button : {IDCANCEL, IDOK}) {
        EXPECT_EQ(ChildTexts(document_.Settings()), Lines{});
        const HWND sheet = Edit("SET Delta=Yes", "Global Settings");
        EXPECT_FALSE(IsShown(sheet, IDC_GENERAL_SOURCE));
        SaveScreenshot(sheet, "step-globals-general");
        Choose(sheet, IDC_GENERAL_FROM, 0);
        SelectPage(sheet, 2);
        Click(sheet, IDC_OVERWRITE_SYSTEM);
        SelectPage(sheet, 3);
        Click(sheet, IDC_ADVANCED_RESTART);
        Type(sheet, IDC_ADVANCED_LOG_FILE, "my run.log");
        SaveScreenshot(sheet, "step-globals-advanced");
        Finish(sheet, button);
    }
    EXPECT_EQ(ChildTexts(document_.Settings()),
              (Lines{"SET Copy=H_G", "SET Delta=Yes", "SET CrashRecovery=Yes", "SET OverwriteExisting=Yes",
                     "SET OverwriteSystem=No", "SET OverwriteReadOnly=Yes", "SET OverwriteHidden=Yes",
                     "SET OnComError=NextHost", "SET OnError=NextFile", "SET AtEnd=Restart", "SET UnloadGuest=No",
                     "SET LogAppend=No", R"(SET Log="my run.log")"}));
}

TEST_F(CommandDialogs, GlobalSettingsClosedWithoutAChangeKeepTheFileThatASetLineIncludes) {
    const std::string include = "SET @\"" + folder_.Write("options.txt", "/SkipHidden /Delta=No") + '"';
    LoadedScript loaded = LoadText(Joined({"Script", include, "ScriptEnd"}));
    ASSERT_EQ(loaded.errors, Lines{});
    document_ = std::move(loaded.document);
    ASSERT_EQ(ChildTexts(document_.Settings()), Lines{include});
    EXPECT_EQ(Finish(Edit("SET Delta=No", "Global Settings"), IDOK), "cancelled") << "closed without a change";
    EXPECT_EQ(ChildTexts(document_.Settings()), Lines{include});
}

}  // namespace
}  // namespace qov::test
