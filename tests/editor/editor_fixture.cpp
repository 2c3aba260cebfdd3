#include "editor_fixture.h"

#include <bit>
#include <mutex>

#include "common/basics/fixed_text.h"
#include "engine/app/options.h"

namespace qov::test {
namespace {

EditorFixture* current;

}  // namespace

EditorFixture::EditorFixture() {
    current = this;
    block_ = {.version = QOV_VERSION, .callback = Callback, .callbackMask = QOV_MASK_SCRIPT, .role = QOV_ROLE_GUEST};
    EXPECT_TRUE(CopyText(block_.scriptFolder, folder_ / ""));
    Options() = {};
    QovOptionsDefault(Options(), OptionsPage::All);
    StartModule();
}

EditorFixture::~EditorFixture() {
    ui_.reset();
    current = nullptr;
}

void EditorFixture::StartModule() {
    EXPECT_EQ(ui_->Call([this] { return QovInit(&block_); }), QOV_INIT_OK);
}

std::vector<ScriptDialogInfo> EditorFixture::Reports() {
    const std::scoped_lock lock(mutex_);
    return reports_;
}

std::vector<uint32_t> EditorFixture::Actions() {
    std::vector<uint32_t> actions;
    for (const ScriptDialogInfo& report : Reports())
        actions.push_back(uint32_t{report.action});
    return actions;
}

uint32_t EditorFixture::Callback(QovAppMsg* message) {
    if (message->command == QOV_CMD_SCRIPT_RECORD) {
        const std::scoped_lock lock(current->mutex_);
        current->reports_.push_back(std::bit_cast<ScriptDialogInfo>(message->scriptRecord));
    } else if (message->command == QOV_CMD_OPTIONS && current->letOptionsOpen_) {
        message->value = 0;
    }
    return 0;
}

LocaleSetting::LocaleSetting(LCTYPE type, const char* value) : type_(type) {
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, previous_, sizeof previous_);
    EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, type, value));
}

LocaleSetting::~LocaleSetting() {
    SetLocaleInfoA(LOCALE_USER_DEFAULT, type_, previous_);
}

}  // namespace qov::test
