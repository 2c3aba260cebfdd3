// What a script's window and the request window have in common.
#pragma once

#include <rurov.h>

#include "script/resource_ids.h"
#include "zwl/dialog.h"

namespace qov {

// Out of sight, unless the profile asks to watch scripts at work.
class HiddenWindow : public Dialog {
protected:
    HiddenWindow() : Dialog(IDD_SCRIPT) {}

    bool IsWatched() const { return watched_; }

    void OnInit() override {
        ZWLSetItemRect(Window(), kSelf, {kMargin, kMargin, kKeep, kKeep});
        ZWLSendToBottom(Window(), kSelf);
    }

    void OnAfterInit() override { Show(kSelf, watched_); }

    // No key ends such a window.
    void OnOk() override {}
    void OnCancel() override {}
    void OnClose() override {}

private:
    static constexpr int kMargin = 10;

    const bool watched_ = PxrProfileSwitch("QOV", "ShowScriptDebug", 0) != 0;
};

}  // namespace qov
