// The page that shows the running statement, each channel's file and the run's totals.
#pragma once

#include <map>
#include <optional>
#include <variant>

#include "script/runtime/script_context.h"
#include "status/sheet/status_page.h"

namespace qov {

// A run can report thousands of files a second, so what is to be shown is only noted, until the next Flush.
class ProgressPage final : public TransferStatusPageProc {
public:
    explicit ProgressPage(SheetListener& listener);

    void StatusOnCommand(const ScriptContext& script, const LogRecord& record);
    void StatusOnEvent(ScriptContext& script, const LogRecord& record, size_t channel);
    void StatusRefresh(ScriptContext& script);
    void StatusResetTotal();

    void ShowCommand(std::string_view text);
    // The estimate becomes the time taken, and the bar full.
    void ShowCompleted();

    void Flush();

private:
    struct Percent {
        uint32_t value = 0;
    };

    void OnInit() override;
    void OnAfterInit() override { listener_.OnSheetReady(); }
    void OnMessage(UINT message, WPARAM, LPARAM) override { listener_.OnSheetMessage(message); }
    void OnTimer(int timer) override { listener_.OnSheetTimer(timer); }
    void OnDestroy() override { listener_.OnSheetDestroyed(); }

    void OnTransferStart(const ScriptContext& script, bool isSync);
    void OnFileOpen(ScriptContext& script, const LogRecord& record, size_t channel);
    void OnFileClose(ScriptContext& script, const LogRecord& record, size_t channel);
    void ShowChannel(size_t channel, bool show) const;
    void LabelChannel(size_t channel, bool receives);

    std::map<int, std::variant<std::string, uint64_t, Percent>> changes_;  // By control.
};

}  // namespace qov
