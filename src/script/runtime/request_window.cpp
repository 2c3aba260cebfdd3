#include "script/runtime/request_window.h"

#include <algorithm>

#include "common/basics/fixed_text.h"
#include "common/basics/owned.h"
#include "common/basics/strings.h"
#include "engine/app/shared_area.h"
#include "engine/app/window_messages.h"
#include "engine/util/text.h"
#include "script/runtime/hidden_window.h"
#include "script/runtime/script_context.h"
#include "script/runtime/slot_word.h"

namespace qov {
namespace {

static_assert(sizeof(QovSharedArea) == kSharedAreaSize);

// The slot holds a browse reply from its status on.
constexpr size_t kBrowseStatusOffset = 8;

QovByteCount ToByteCount(QovInt64 value) {
    return {value.high, value.low};
}

void CopyStats(const ScriptHostStats& from, QovScriptStats& to) {
    CopyTextCut(to.sourceName, from.sourceName);
    CopyTextCut(to.targetName, from.targetName);
    to.filesStarted = from.filesStarted;
    to.fileDone = ToByteCount(from.fileDone);
    to.totalDone = ToByteCount(from.totalDone);
    to.filesTotal = from.filesTotal;
    to.fileSize = ToByteCount(from.fileSize);
    to.totalSize = ToByteCount(from.totalSize);
    to.refreshTime = static_cast<uint32_t>(from.refreshTime);
    to.fileStart = static_cast<uint32_t>(from.fileStart);
    to.runStart = static_cast<uint32_t>(from.runStart);
    to.rate = from.rate;
    to.deletePending = from.deletePending;
}

// The owner's side of one slot. Other processes write to the slot, so the script and the event are kept here.
class SlotServer final : ScriptObserver {
public:
    SlotServer(ScriptSlot& slot, HWND requestWindow) : slot_(slot), requestWindow_(requestWindow) {}

    void Serve() {
        if (SlotWord(&slot_.state).Replace(QOV_SLOT_QUEUED, QOV_SLOT_DISPATCHED))
            Dispatch(std::string(FieldText(slot_.statement)));
        if (slot_.cancelRequest != 0 && slot_.state != QOV_SLOT_QUEUED) {
            slot_.cancelRequest = 0;
            ScriptSendCommand(script_, "CANCEL");
        }
        if (slot_.endRequest != 0 && SlotWord(&slot_.state).Replace(QOV_SLOT_DONE, QOV_SLOT_DISPATCHED))
            End();
    }

private:
    void Dispatch(const std::string& text) {
        const std::string_view word = QovStrFirstWord(QovStrTrim(text));
        if (EqualsIgnoringCase(word, "SCRIPT"))
            return Begin();
        if (EqualsIgnoringCase(word, "SCRIPTEND"))
            return End();
        if (const QovResult refusal = ScriptSendCommand(script_, text); refusal != QovResult::Ok)
            ScriptSlotComplete(refusal, 0);
    }

    void Begin() {
        if (script_)
            return ScriptSlotComplete(QovResult::ScriptBusy, 0);

        const std::string eventName(FieldText(slot_.eventName));
        if (eventName.starts_with(kSlotEventPrefix))
            event_.reset(OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName.c_str()));
        script_ = ScriptCreate(ScriptFlags::fromBits(slot_.callerFlags));
        slot_.ownerEvent = reinterpret_cast<uintptr_t>(event_.get());
        slot_.context = reinterpret_cast<uintptr_t>(script_);
        if (!script_)
            return ScriptSlotComplete(QovResult::MemoryError, 0);

        script_->observer = this;
        script_->onStatementEnd = [this] { ScriptSlotCallback(); };
        script_->onDestroyed = [this](QovResult logResult) { Release(logResult); };
        ScriptSlotComplete(QovResult::Ok, 0);
    }

    void End() {
        if (ScriptSendCommand(std::exchange(script_, nullptr), "SCRIPTEND") != QovResult::Ok)
            Release(QovResult::Ok);
    }

    // Nothing writes to the slot after this.
    void Release(QovResult logResult) {
        script_ = nullptr;
        slot_.endRequest = 0;
        SlotWord(&slot_.status).Replace(QOV_SCRIPT_RUNNING, ToCode(logResult));
        SlotWord(&slot_.scriptId).Exchange(0);
        SetEvent(std::exchange(event_, {}).get());
    }

    void ScriptSlotCallback() {
        if (script_->browseResult) {
            ByteReader body(*script_->browseResult);
            body.padding(kBrowseStatusOffset);
            uint32_t status = 0, error = 0;
            body(status, error);
            slot_.browseStatus = status;
            slot_.browseError = error;
            const ByteView data = body.take(std::min(body.remaining(), sizeof slot_.browseData));
            std::fill(std::copy(data.begin(), data.end(), slot_.browseData), std::end(slot_.browseData), 0);
        }
        ScriptCopyStats();
        ScriptSlotComplete(script_->status, script_->exError);
    }

    // The status goes last: once the caller sees it, the slot is the caller's again.
    void ScriptSlotComplete(QovResult result, uint32_t exError) {
        const uint32_t status = ToCode(result);
        slot_.exError = slot_.exErrorCopy = exError;
        slot_.resultCopy = status;
        SlotWord(&slot_.state).Exchange(QOV_SLOT_DONE);
        SlotWord(&slot_.status).Exchange(status);
        SetEvent(event_.get());
        if (slot_.endRequest != 0)
            PostMessageA(requestWindow_, KJ_SCRIPT_EVENT, 0, 0);
    }

    void ScriptCopyStats() {
        slot_.hostCount = script_->hostCount;
        for (size_t host = 0; host < kMaxScriptHosts; ++host)
            CopyStats(script_->stats[host], slot_.stats[host]);
    }

    void OnRecord(const LogRecord&, std::optional<size_t> host) override {
        if (host)
            CopyStats(script_->stats[*host], slot_.stats[*host]);
    }

    void OnTick() override { ScriptCopyStats(); }

    ScriptSlot& slot_;
    HWND requestWindow_;
    ScriptContext* script_ = nullptr;
    UniqueHandle event_;
};

class ScriptSlotWndProc final : public HiddenWindow {
    void OnInit() override {
        HiddenWindow::OnInit();
        auto* area = static_cast<QovSharedArea*>(OwnSharedArea());
        if (!area)
            return;
        // Scripts point to their servers, which therefore never move.
        servers_.reserve(QOV_SCRIPT_SLOTS);
        for (ScriptSlot& slot : area->slots)
            servers_.emplace_back(slot, Window());
        SlotWord(&area->requestWindow).Exchange(HandleToULong(Window()));
    }

    void OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message != KJ_SCRIPT_EVENT)
            return;
        for (SlotServer& server : servers_)
            server.Serve();
    }

    std::vector<SlotServer> servers_;
};

}  // namespace

void OpenScriptRequestWindow() {
    Dialog::OpenModeless(std::make_unique<ScriptSlotWndProc>(), nullptr, ZWL_DLG_NOESC);
}

}  // namespace qov
