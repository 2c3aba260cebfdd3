#include "sample_dialog.h"
#include "zwl/accelerators.h"
#include "zwl/items.h"
#include "zwl/menu.h"
#include "zwl/property_sheet.h"
#include "zwl/system.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr UINT kOwnMessage = ZWL_EV_FIRST_MESSAGE + 1;

// What an application's event procedure sees, apart from the focus, the geometry and drawing.
struct RawLog {
    static int32_t QOV_CALL Proc(HWND, int32_t event, uint32_t p1, uint32_t, void* self) {
        RawLog& log = *static_cast<RawLog*>(self);
        if (event != ZWL_EV_FOCUS && event != ZWL_EV_MOVE && event != ZWL_EV_SIZE && event != ZWL_EV_OWNERDRAW)
            log.events.push_back(event == ZWL_EV_COMMAND ? static_cast<int>(p1) : event);
        return event == ZWL_EV_CLOSE ? log.closeAnswer : ZWL_DEFAULT;
    }

    int32_t closeAnswer = ZWL_DEFAULT;
    std::vector<int> events;
};

struct SmallDialog : Dialog {
    SmallDialog(Texts& log, std::string name) : Dialog(IDD_SMALL), log(log), name(std::move(name)) {}
    ~SmallDialog() override { log.push_back(name + " deleted"); }

    void OnDestroy() override { log.push_back(name + " destroyed"); }
    void OnCommand(int id) override {
        End(id);
        log.push_back(name + " still here");
    }

    Texts& log;
    std::string name;
};

TEST(Dialogs, ModalRunRaisesItsEventsInOrderAndLeavesNothing) {
    RawLog log;
    UiThread ui;
    const int blocks = ZWLAllocCount();
    auto code = ui.Start([&] { return ZWLDialog(nullptr, IDD_SAMPLE, 0, nullptr, RawLog::Proc, 0, &log); });
    const HWND window = WaitForWindow("Sample");
    EXPECT_GT(ZWLAllocCount(), blocks);
    EXPECT_FALSE(IsEnabled(window, ZWL_IDHELP));

    SendMessageA(window, ZWL_MSG_AFTERINIT, 0, 0);
    SendMessageA(window, ZWL_MSG_CARETMOVED, 0, 0xBAD);
    SendMessageA(window, kOwnMessage, 0, 0);
    Command(window, ZWL_CMD_LAST + 1);
    Click(window, ZWL_IDOK);

    EXPECT_EQ(code.get(), ZWL_IDOK);
    EXPECT_THAT(log.events, ElementsAre(ZWL_EV_INIT, ZWL_EV_AFTERINIT, kOwnMessage, ZWL_IDOK, ZWL_EV_DESTROY));
    EXPECT_EQ(ZWLAllocCount(), blocks);
    EXPECT_EQ(ui.Call([&] { return ZWLDialog(nullptr, 1, 0, nullptr, RawLog::Proc, 0, &log); }), 0);
}

TEST(Dialogs, CloseRequestEndsItOrTurnsIntoCancel) {
    for (const int32_t answer : {int32_t{ZWL_DEFAULT}, 0}) {
        RawLog log{answer};
        UiThread ui;
        auto code = ui.Start([&] { return ZWLDialog(nullptr, IDD_SMALL, 0, nullptr, RawLog::Proc, 0, &log); });
        PostMessageA(WaitForWindow("Small"), WM_CLOSE, 0, 0);
        EXPECT_EQ(code.get(), answer == 0 ? ZWL_IDCANCEL : 0);
        EXPECT_EQ(std::ranges::count(log.events, ZWL_IDCANCEL), answer == 0);
    }
}

TEST(Dialogs, ApplicationRunsItsOwnWithTheExportedProcedure) {
    RawLog log;
    UiThread ui;
    ui.Call([&] {
        ZWLDlgRec record{.magic = ZWL_DLG_MAGIC, .proc = RawLog::Proc, .userData = &log, .flags = ZWL_DLG_MODELESS};
        const auto create = [](ZWLDlgRec* parameter) {
            return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_SMALL), nullptr, DIALOGPROC,
                                      reinterpret_cast<LPARAM>(parameter));
        };
        const HWND own = create(&record);
        EXPECT_EQ(ZWLGetUserData(own), &log);
        SendMessageA(own, WM_COMMAND, ZWL_IDOK, 0);
        EXPECT_FALSE(IsWindow(own));

        // User data that merely looks like a record is none.
        const HWND foreign = create(nullptr);
        SetWindowLongPtrA(foreign, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&record));
        EXPECT_EQ(ZWLSetUserData(foreign, nullptr), 1);
        EXPECT_EQ(DIALOGPROC(foreign, WM_COMMAND, ZWL_IDOK, 0), 0);
    });
    EXPECT_THAT(log.events, ElementsAre(ZWL_EV_INIT, ZWL_IDOK, ZWL_EV_DESTROY));
}

TEST(Dialogs, ParentClosesAfterItsChildren) {
    Texts log;
    UiThread ui;
    const HWND parent = ui.Call([&] {
        const HWND opened = Dialog::OpenModeless(std::make_unique<SmallDialog>(log, "parent"), nullptr);
        Dialog::OpenModeless(std::make_unique<SmallDialog>(log, "a"), opened);
        Dialog::OpenModeless(std::make_unique<SmallDialog>(log, "b"), opened);
        ZWLCloseDialog(opened, 0);
        EXPECT_TRUE(IsWindow(opened));
        return opened;
    });
    ASSERT_TRUE(WaitUntilClosed(parent));
    EXPECT_THAT(ui.Call([&] { return log; }), ElementsAre("a destroyed", "a deleted", "b destroyed", "b deleted",
                                                          "parent destroyed", "parent deleted"));
}

TEST(Dialogs, ObjectOutlivesTheHandlerThatDestroysItsWindow) {
    Texts log;
    UiThread ui;
    ui.Call([&] {
        SendMessageA(Dialog::OpenModeless(std::make_unique<SmallDialog>(log, "it"), nullptr), WM_COMMAND, IDC_PUSH, 0);
    });
    EXPECT_THAT(log, ElementsAre("it destroyed", "it still here", "it deleted"));
}

TEST(Dialogs, OneMoreThanTheWindowArrayHoldsIsReportedAndStillOpens) {
    Texts log;
    UiThread ui;
    const auto open = [&] { return Dialog::OpenModeless(std::make_unique<SmallDialog>(log, ""), nullptr); };
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(ui.Call(open));

    auto opened = ui.Start(open);
    EXPECT_EQ(AnswerMessageBox("ZWL ERROR"), "ZWLAllocWindow; No room in array");
    const HWND last = opened.get();
    PostMessageA(last, WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerMessageBox("ZWL ERROR"), "ZWLFreeWindow; Window not found");
    EXPECT_TRUE(WaitUntilClosed(last));
}

TEST(Dialogs, MessageBoxAnswersWithCommandIds) {
    UiThread ui;
    auto answer = ui.Start([] { return ZWLMessageBox(nullptr, "Sure?", "Ask", ZWL_MB_YESNO | ZWL_MB_WARNING); });
    EXPECT_EQ(AnswerMessageBox("Ask", IDNO), "Sure?");
    EXPECT_EQ(answer.get(), ZWL_IDNO);

    auto set = ui.Start([] { return KJAccel(GetDesktopWindow(), {}); });
    EXPECT_EQ(AnswerMessageBox("ZWL ERROR"), "KJAccel; Window not found");
    EXPECT_FALSE(set.get());
}

struct LoggingPage : SheetPage {
    LoggingPage(Texts& log, std::string name) : SheetPage(IDD_PAGE), log(log), name(std::move(name)) {}

    void OnInit() override { log.push_back(name + " init"); }
    void OnAfterInit() override { log.push_back(name + " after"); }
    void OnCommand(int) override { accepts = true; }
    bool OnApply() override { return accepts; }

    Texts& log;
    std::string name;
    bool accepts = false;
};

TEST(Dialogs, SheetCreatesEveryPageAndStaysWhileOneRefuses) {
    Texts log;
    LoggingPage first(log, "first"), second(log, "second");
    second.accepts = true;
    UiThread ui;
    auto result = ui.Start([&] { return RunPropertySheet({"Sheet", nullptr, {&first, &second}, true}); });
    const HWND sheet = WaitForWindow("Sheet");
    EXPECT_THAT(log, ElementsAre("first init", "second init", "first after", "second after"));

    Click(sheet, IDOK);
    ASSERT_TRUE(IsWindow(sheet));
    Click(sheet, IDC_PAGE_BUTTON);
    Click(sheet, IDOK);
    EXPECT_GT(result.get(), 0);
}

// PropertySheet itself may answer 0 after OK, for it counts only the pages that have reported a change; a sheet that
// is gone once its pages have accepted OK stands for that here.
TEST(Dialogs, SheetEndsWithOkOnlyWhenItsPagesAcceptedIt) {
    enum class Ending { Ok, Cancel, RefusedThenCancel, AcceptedThenGone };
    const std::pair<Ending, bool> endings[] = {{Ending::Ok, true},
                                               {Ending::Cancel, false},
                                               {Ending::RefusedThenCancel, false},
                                               {Ending::AcceptedThenGone, true}};
    for (const auto& [ending, ok] : endings) {
        Texts log;
        LoggingPage first(log, "first"), second(log, "second");
        first.accepts = true;
        second.accepts = ending != Ending::RefusedThenCancel;
        UiThread ui;
        auto result = ui.Start([&] { return RunPropertySheet({"Sheet", nullptr, {&first, &second}, true}); });
        const HWND sheet = WaitForWindow("Sheet");
        if (ending == Ending::AcceptedThenGone) {
            ui.Call([&] {
                EXPECT_TRUE(PropSheet_Apply(sheet));
                DestroyWindow(sheet);
            });
        }
        if (ending == Ending::Ok || ending == Ending::RefusedThenCancel)
            Click(sheet, IDOK);
        if (ending == Ending::Cancel || ending == Ending::RefusedThenCancel)
            Click(sheet, IDCANCEL);
        EXPECT_EQ(result.get() > 0, ok) << static_cast<int>(ending);
    }
}

TEST(Dialogs, ModelessSheetIsDestroyedOnceClosed) {
    Texts log;
    LoggingPage page(log, "page");
    UiThread ui;
    const HWND sheet = ui.Call([&] { return OpenModelessSheet({"Sheet", nullptr, {&page}}); });
    EXPECT_EQ(ui.Call([&] { return OpenModelessSheet({"Second", nullptr, {&page}}); }), nullptr);
    Click(sheet, IDCANCEL);
    EXPECT_TRUE(WaitUntilClosed(sheet));
    EXPECT_EQ(ui.Call(ModelessSheet), nullptr);
}

TEST(Dialogs, WindowsWithoutAnIconShowTheirOwners) {
    Texts log;
    LoggingPage page(log, "page");
    UiThread ui;
    const auto iconOf = [](HWND window) { return SendMessageA(window, WM_GETICON, ICON_SMALL, 0); };
    const HICON icon = LoadIconA(nullptr, IDI_QUESTION);
    HWND owner = nullptr, sheet = nullptr;
    ui.Call([&] {
        owner = Dialog::OpenModeless(std::make_unique<SmallDialog>(log, "owner"), nullptr);
        EXPECT_EQ(iconOf(owner), 0);
        ZWLSetIcon(owner, kSelf, icon);
        const HWND owned = Dialog::OpenModeless(std::make_unique<SmallDialog>(log, "owned"), owner);
        EXPECT_EQ(iconOf(owned), reinterpret_cast<LRESULT>(icon));
        sheet = OpenModelessSheet({"Sheet", owner, {&page}});
    });
    EXPECT_EQ(iconOf(sheet), reinterpret_cast<LRESULT>(icon));
    Click(sheet, IDCANCEL);
    EXPECT_TRUE(WaitUntilClosed(sheet));
    ui.Call([&] { ZWLCloseDialog(owner, 0); });
    EXPECT_TRUE(WaitUntilClosed(owner));
}

using Keys = SampleTest;

TEST_F(Keys, AcceleratorsFireOncePerPressButLeaveEditingKeysAlone) {
    const ZWLAccelKey keys[] = {{ZWL_MOD_CTRL, ZWLFunctionKey(5), 4450}, {0, ZWL_KEY_DELETE, 4451}, {0, 'X', 4452}};
    ASSERT_TRUE(ui.Call([&] { return KJAccel(window, keys); }));

    PressKey(window, IDC_LEFT, VK_F5);
    PressKey(window, IDC_LEFT, VK_F5, {VK_CONTROL});
    PressKey(window, IDC_LEFT, VK_DELETE);
    PostMessageA(Control(window, IDC_LEFT), WM_KEYDOWN, 'X', MAKELPARAM(1, KF_REPEAT));
    Settle(window);
    EXPECT_THAT(TakeEvents(), ElementsAre("command 4450 0", "command 4451 0"));

    Type(window, IDC_NAME, "abc");
    PressKey(window, IDC_NAME, VK_BACK);
    PressKey(window, IDC_NAME, VK_HOME);
    PressKey(window, IDC_NAME, VK_DELETE);
    EXPECT_EQ(TextOf(window, IDC_NAME), "b");
    EXPECT_THAT(TakeEvents(), testing::Each("edit 100 0"));

    PressKey(window, IDC_PATH, VK_RETURN);
    EXPECT_THAT(TakeEvents(), ElementsAre("enter 108 0"));
}

TEST_F(Keys, EscapeIsSwallowedOnlyForTheDialogThatAsked) {
    Texts log;
    PressKey(window, IDC_NAME, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(window));

    const HWND other = ui.Call([&] { return Dialog::OpenModeless(std::make_unique<SmallDialog>(log, ""), nullptr); });
    PressKey(other, IDC_NAME, VK_ESCAPE);
    EXPECT_TRUE(WaitUntilClosed(other));
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(Keys, MenuBarIsBuiltCheckedAndReplaced) {
    ui.Call([&] {
        const ZWLMenuItem items[] = {{4460, "&File", {{4461, "&Open"}, {}, {4462, "&More", {{4463, "Deep"}}}}}};
        const ZWLMenu menu(window);
        ASSERT_TRUE(menu.Set(items));
        const HMENU bar = GetMenu(window);
        menu.Check(4463);
        menu.Enable(4461, false);
        EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 0), 1, MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_EQ(GetMenuState(bar, 4463, MF_BYCOMMAND), UINT{MF_CHECKED});
        EXPECT_EQ(GetMenuState(bar, 4461, MF_BYCOMMAND), UINT{MF_GRAYED});

        menu.Set({});
        EXPECT_FALSE(IsMenu(bar));
        EXPECT_FALSE(ZWLMenu(GetDesktopWindow()).Check(4463));
    });
}

}  // namespace
}  // namespace qov::test
