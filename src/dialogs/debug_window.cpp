#include "dialogs/debug_window.h"

#include <rurov.h>

#include "dialogs/resource_ids.h"
#include "engine/util/trace.h"
#include "zwl/dialog.h"
#include "zwl/list_box.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr int kLeft = 600;
constexpr size_t kBytesPerTraceLine = 40;

HWND debugWindow;

void AppendLine(HWND window, std::string_view line) {
    const ZWLListBox lines(window, IDC_DEBUG_LINES);
    lines.SetSel(lines.Insert(line));
}

class DebugDlgProc : public Dialog {
public:
    DebugDlgProc() : Dialog(IDD_DEBUG, 0) {}

private:
    void OnInit() override {
        AppendLine(Window(), Format("ZWL Alloc : %i", ZWLAllocCount()));
        ZWLSetItemRect(Window(), kSelf, {kLeft, 0, kKeep, kKeep});
    }

    void OnAfterInit() override {
        if (PxrProfileSwitch("QOV", "ShowDebug", 0))
            ShowWindow(Window(), SW_SHOWNOACTIVATE);
        debugWindow = Window();
    }

    void OnOk() override {}

    void OnDestroy() override {
        if (debugWindow == Window())
            debugWindow = nullptr;
    }
};

}  // namespace

HWND OpenDebugWindow(HWND parent) {
    return Dialog::OpenModeless(std::make_unique<DebugDlgProc>(), parent);
}

bool HasDebugWindow() {
    return debugWindow != nullptr;
}

void DebugPrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string line = FormatList(format, arguments);
    va_end(arguments);
    AppendLine(debugWindow, line);
}

void BrowseTraceHex(std::span<const uint8_t> data) {
    if (data.empty() || !TraceEnabled())
        return;
    std::string text = "\r\n<";
    for (size_t i = 0; i < data.size(); ++i) {
        text += Format(" %02X", data[i]);
        if (i != 0 && i % kBytesPerTraceLine == 0)
            text += "\r\n ";
    }
    Trace("%s\r\n<", text.c_str());
}

}  // namespace qov
