// An application for the editor's tests: a window thread, a started module and a folder of scripts.
#pragma once

#include <gtest/gtest.h>

#include "common/basics/sync.h"
#include "editor/resource_ids.h"
#include "qov/editor.h"
#include "qov/qov.h"
#include "qov/window.h"
#include "script_text.h"
#include "support/files.h"
#include "support/window_kit.h"

namespace qov::test {

class EditorFixture : public testing::Test {
protected:
    EditorFixture();
    ~EditorFixture() override;

    // Starts the module again, with `block_` as the test has changed it.
    void StartModule();

    // Every record that an editor has sent so far, and their action codes.
    std::vector<ScriptDialogInfo> Reports();
    std::vector<uint32_t> Actions();

    TempDir folder_;
    QovInitBlock block_{};
    bool letOptionsOpen_ = false;

private:
    static uint32_t QOV_CALL Callback(QovAppMsg* message);

    Mutex mutex_;
    std::vector<ScriptDialogInfo> reports_;

protected:
    std::optional<UiThread> ui_{std::in_place};
};

// One of the user's regional settings, for as long as it lives.
class LocaleSetting {
public:
    LocaleSetting(LCTYPE type, const char* value);
    ~LocaleSetting();

private:
    LCTYPE type_;
    char previous_[80] = "";
};

}  // namespace qov::test
