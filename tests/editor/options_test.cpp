/*
 * Drives the options property sheet and the exchange function through real windows and compares
 * the stored options afterwards. Open starts the dialog on the UI side and leaves its pending
 * return value in result_; Finish clicks a button and collects it, so each sheet that is opened
 * must be ended before the next one. Several tests compare the options as raw bytes, which also
 * catches a control that writes to a byte belonging to another.
 */
#include "engine/app/options.h"

#include <cstring>

#include "common/basics/fixed_text.h"
#include "editor_fixture.h"

namespace qov::test {
namespace {

enum Page { kTransfer, kConfirmation, kLayout, kLogging };

std::string BytesOf(const QovOptions& options) {
    return {reinterpret_cast<const char*>(&options), sizeof options};
}

class OptionsSheet : public EditorFixture {
protected:
    HWND Open(HWND parent = nullptr) {
        // The dialog returns only once it is closed, so it is started without waiting and the test
        // goes on clicking meanwhile.
        result_ = ui_->Start([=] { return QovOptionsDialog(parent); });
        return WaitForWindow("File Manager - Options");
    }

    int Finish(HWND sheet, int button) {
        Click(sheet, button);
        return result_.get();
    }

    std::future<int> result_;
};

TEST_F(OptionsSheet, TheExchangeChecksVersionAndSize) {
    QovOptionsExchange buffer{};
    // A zeroed buffer has size 0: the answer is the size needed, and nothing is filled in, so
    // version stays 0.
    EXPECT_EQ(QovOptionsSetGet(&buffer, FALSE), 0x1F0u);
    EXPECT_EQ(buffer.version, 0);
    // A buffer larger than needed is accepted, and its size is corrected from 0x200 to 0x1F0.
    buffer.size = 0x200;
    ASSERT_EQ(QovOptionsSetGet(&buffer, FALSE), 0u);
    EXPECT_EQ(buffer.version, 0x100);
    EXPECT_EQ(buffer.size, 0x1F0);
    EXPECT_STREQ(buffer.options.logFile, "QOV.LOG");

    // The name is filled to its last byte without a terminator; the accepted call must still store
    // one that ends after 259 characters.
    std::memset(buffer.options.logFile, 'x', sizeof buffer.options.logFile);
    buffer.version = 0xFF;
    EXPECT_EQ(QovOptionsSetGet(&buffer, TRUE), 1u);
    EXPECT_STREQ(Options().logFile, "QOV.LOG");
    buffer.version = 0x100;
    EXPECT_EQ(QovOptionsSetGet(&buffer, TRUE), 0u);
    EXPECT_EQ(FieldText(Options().logFile), std::string(259, 'x'));
}

TEST_F(OptionsSheet, EachButtonSetsItsOwnByte) {
    // Control ids with the byte each one sets in QovOptions; the rows are indexed by Page and must
    // keep its order.
    const std::vector<std::pair<int, size_t>> boxesByPage[] = {
        {{4412, 0}, {4413, 1}, {4415, 2}, {4417, 5}, {4418, 6}, {4419, 7}, {4420, 8}},
        {{4427, 9}, {4428, 10}, {4429, 11}, {4430, 12}, {4431, 13}, {4432, 14}},
        {{4442, 15}, {4443, 16}, {4444, 288}, {4447, 17}, {4451, 18}},
        {{4466, 20}, {4467, 19}},
    };
    std::string expected = BytesOf(Options());
    // No box stands for byte 3, and OK is expected to leave it 0 whatever it held.
    expected[3] = 0;

    const HWND sheet = Open();
    for (int page = kTransfer; page <= kLogging; ++page) {
        SelectPage(sheet, page);
        SaveScreenshot(sheet, "options-" + std::to_string(page));
        for (const auto& [id, offset] : boxesByPage[page]) {
            // Box 4444 shows the inverse of its byte, so 0 at offset 288 means ticked; 4451 starts
            // unticked whatever its byte holds.
            const bool ticked = id == 4444 ? !expected[offset] : id != 4451 && expected[offset];
            EXPECT_EQ(IsChecked(sheet, id), ticked) << id;
            Click(sheet, id);
            expected[offset] ^= 1;
        }
    }
    EXPECT_FALSE(IsEnabled(sheet, IDC_OPTION_LOG_FILE));
    EXPECT_GT(Finish(sheet, IDOK), 0);
    EXPECT_EQ(BytesOf(Options()), expected);
}

TEST_F(OptionsSheet, DefaultResetsOnePageAndOnlyOnOk) {
    Options().useDelta = 0;
    ASSERT_TRUE(CopyText(Options().logFile, "mine.log"));
    // Cancel comes first, because the OK round needs "mine.log" still in place to show that it is
    // replaced.
    for (const int button : {IDCANCEL, IDOK}) {
        const HWND sheet = Open();
        SelectPage(sheet, kLogging);
        Click(sheet, IDC_OPTION_DEFAULT);
        EXPECT_EQ(TextOf(sheet, IDC_OPTION_LOG_FILE), "QOV.LOG");
        Finish(sheet, button);
        EXPECT_STREQ(Options().logFile, button == IDOK ? "QOV.LOG" : "mine.log");
        EXPECT_EQ(Options().useDelta, 0);
    }
}

// PropertySheet may answer 0 after OK, when no page has reported a change; a sheet that is gone once its pages have
// accepted OK stands for that.
TEST_F(OptionsSheet, OkKeepsTheEditsWhateverPropertySheetAnswers) {
    const uint8_t delta = Options().useDelta;
    const HWND sheet = Open();
    Click(sheet, IDC_OPTION_DELTA);
    // Applying and destroying in one call ends the sheet without its own OK button, yet the result
    // must still count as accepted.
    ui_->Call([=] {
        EXPECT_TRUE(PropSheet_Apply(sheet));
        DestroyWindow(sheet);
    });
    EXPECT_GT(result_.get(), 0);
    EXPECT_EQ(Options().useDelta, !delta);
}

TEST_F(OptionsSheet, AnEmptyLogNameTurnsLoggingOff) {
    Options().logAppend = 1;
    const HWND sheet = Open();
    SelectPage(sheet, kLogging);
    Type(sheet, IDC_OPTION_LOG_FILE, "");
    Finish(sheet, IDOK);
    EXPECT_EQ(Options().logEnabled, 0);
    EXPECT_EQ(Options().logAppend, 0);
}

TEST_F(OptionsSheet, TheApplicationCanRestrictLockOrWithholdIt) {
    block_.restrictedMode = 1;
    block_.optionFlags = QOV_OPTIONS_READ_ONLY | QOV_OPTIONS_ASK;
    StartModule();
    // With QOV_OPTIONS_ASK set, the sheet is refused with 0 until letOptionsOpen_ is set below.
    EXPECT_EQ(ui_->Call([] { return QovOptionsDialog(GetDesktopWindow()); }), 0);

    letOptionsOpen_ = true;
    const std::string before = BytesOf(Options());
    const HWND sheet = Open();
    EXPECT_EQ(TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)), 3);
    EXPECT_FALSE(IsEnabled(sheet, IDOK));
    Click(sheet, IDC_OPTION_DELTA);
    // The disabled button ignores a click, so the press is requested from the sheet itself; even
    // then no byte may change.
    PropSheet_PressButton(sheet, PSBTN_OK);
    result_.get();
    EXPECT_EQ(BytesOf(Options()), before);
}

}  // namespace
}  // namespace qov::test
