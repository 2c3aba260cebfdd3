#include <gmock/gmock.h>

#include "../script_fixture.h"
#include "common/basics/owned.h"
#include "qov/window.h"
#include "script/resource_ids.h"
#include "support/window_kit.h"

namespace qov::test {
namespace {

constexpr char kPromptCaption[] = "File Manager - Overwrite";

// Three files that the target has already.
class ScriptPrompts : public ScriptFixture {
protected:
    ScriptPrompts() {
        for (const std::string name : {"1.txt", "2.txt", "3.txt"}) {
            temp.Write("a\\" + name, "new");
            temp.Write("b\\" + name, "older");
        }
        Begin({});
        EXPECT_EQ(Run("CONNECT /Mode=Guest"), 0u);
    }

    // The user has a thread of their own, since this one is inside the prompts.
    uint32_t Copy(const char* switches, const std::function<void()>& user) {
        Start(Transfer("COPY", "a\\*.*", "b\\", switches));
        const auto acting = std::async(std::launch::async, user);
        const uint32_t result = Finish();
        EXPECT_TRUE(WaitUntil([&] { return acting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result;
    }

    static HWND PromptAbout(const std::string& file) {
        HWND prompt = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            prompt = FindTopWindow(kPromptCaption);
            return prompt && TextOf(prompt, IDC_PROMPT_FILE).ends_with(file + '"');
        })) << file;
        return prompt;
    }

    static HWND OpenAdvanced(HWND prompt) {
        Click(prompt, IDC_PROMPT_ADVANCED);
        return WaitForWindow("File Manager - Advanced");
    }

    std::string Targets() const {
        return *temp.Read("b\\1.txt") + ' ' + *temp.Read("b\\2.txt") + ' ' + *temp.Read("b\\3.txt");
    }
};

TEST_F(ScriptPrompts, SkipOverwriteAndCancelEachConcernOneFile) {
    const auto user = [] {
        const HWND prompt = PromptAbout("b\\1.txt");
        EXPECT_EQ(TextOf(prompt, IDC_PROMPT_QUESTION), "This file already exists, would you like to overwrite it ?");
        EXPECT_EQ(TextOf(prompt, IDC_PROMPT_SIZE), "5 bytes (5 bytes)");
        SaveScreenshot(prompt, "script-overwrite");
        Click(prompt, IDC_PROMPT_SKIP);
        Click(PromptAbout("b\\2.txt"), IDC_PROMPT_OVERWRITE);
        Click(PromptAbout("b\\3.txt"), ZWL_IDCANCEL);
    };
    EXPECT_EQ(Copy("", user), 5u);
    EXPECT_EQ(Targets(), "older new older");
}

TEST_F(ScriptPrompts, AdvancedRulesHoldForTheRestOfOneTransfer) {
    const auto user = [] {
        const HWND unchanged = OpenAdvanced(PromptAbout("1.txt"));
        SaveScreenshot(unchanged, "script-advanced");
        Click(unchanged, ZWL_IDOK);
        EXPECT_TRUE(WaitUntilClosed(unchanged));
        Click(PromptAbout("1.txt"), IDC_PROMPT_SKIP);

        const HWND rules = OpenAdvanced(PromptAbout("2.txt"));
        EXPECT_TRUE(IsChecked(rules, IDC_SKIP_HIDDEN));
        EXPECT_TRUE(IsChecked(rules, IDC_CONFIRM_EXISTING));
        Check(rules, IDC_CONFIRM_EXISTING, false);
        Click(rules, ZWL_IDOK);
    };
    EXPECT_EQ(Copy("/SkipHidden", user), 0u);
    EXPECT_EQ(Targets(), "older new new");
    EXPECT_EQ(Copy("", [] { Click(PromptAbout("1.txt"), ZWL_IDCANCEL); }), 5u);
}

TEST_F(ScriptPrompts, RetryTriesAnUnreadableFileAgain) {
    UniqueHandle locked(CreateFileA((temp / "a\\2.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    const auto user = [&] {
        const HWND prompt = PromptAbout("a\\2.txt");
        EXPECT_EQ(TextOf(prompt, IDC_PROMPT_QUESTION), "Error 32 occurred while reading this file, retry operation ?");
        EXPECT_EQ(TextOf(prompt, IDC_PROMPT_OVERWRITE), "&Retry");
        SaveScreenshot(prompt, "script-retry");
        locked.reset();
        Click(prompt, IDC_PROMPT_OVERWRITE);
    };
    EXPECT_EQ(Copy("/OverwriteExisting", user), 0u);
    EXPECT_EQ(Targets(), "new new new");
}

TEST_F(ScriptPrompts, CancellingOrEndingTheScriptClosesItsPrompt) {
    const auto hangUp = [window = script->scriptWindow] {
        PromptAbout("1.txt");
        PostMessageA(window, KJ_GUEST_POST, MAKEWORD(0, QOV_POST_HANG_UP), 0);
    };
    EXPECT_EQ(Copy("", hangUp), 5u);

    UiThread ui;
    ScriptContext* const other = ui.Call([] { return ScriptCreate({}); });
    const auto send = [&](const std::string& text) { ui.Call([&] { return ScriptSendCommand(other, text); }); };
    send("CONNECT /Mode=Guest");
    ASSERT_TRUE(WaitUntil([&] { return ui.Call([&] { return other->status == QovResult::Ok; }); }));
    send(Transfer("COPY", "a\\*.*", "b\\"));
    const HWND prompt = PromptAbout("1.txt");
    OpenAdvanced(prompt);
    send("SCRIPTEND");
    EXPECT_TRUE(WaitUntilClosed(prompt));
    EXPECT_EQ(Targets(), "older older older");
}

}  // namespace
}  // namespace qov::test
