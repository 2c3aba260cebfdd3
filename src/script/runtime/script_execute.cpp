// The caller's side of the request slots. It may run in any process, on any thread.
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "common/basics/fixed_text.h"
#include "common/basics/guarded.h"
#include "common/basics/owned.h"
#include "common/basics/sync.h"
#include "engine/app/module_state.h"
#include "engine/app/shared_area.h"
#include "engine/app/window_messages.h"
#include "engine/log/result.h"
#include "engine/util/int64.h"
#include "engine/util/text.h"
#include "engine/util/trace.h"
#include "qov/script.h"
#include "script/language/password_scrambler.h"
#include "script/runtime/slot_word.h"

namespace qov {
namespace {

// A waiting call is woken by the slot's event; this is how often it looks whether the owner is still there.
constexpr DWORD kOwnerCheckMilliseconds = 500;

// Far longer than the owner takes to write a log. An owner's thread that takes no message for so long is waiting
// itself, perhaps for the very thread that waits for it.
constexpr UINT kOwnerAnswerMilliseconds = 15'000;

// "SCRIPTEND" hands on the result of writing the log as it stands.
static_assert(QOV_SCRIPT_LOG_NOT_OPENED == static_cast<uint32_t>(QovResult::LogOpenError) &&
              QOV_SCRIPT_LOG_NOT_WRITTEN == static_cast<uint32_t>(QovResult::LogWriteError));

using AreaView = std::shared_ptr<QovSharedArea>;

uint64_t ToNumber(QovByteCount count) {
    return uint64_t{count.high} << 32 | count.low;
}

// A script that this process has begun.
class SlotClient {
public:
    SlotClient(AreaView area, ScriptSlot& slot) : area_(std::move(area)), slot_(slot) {}

    uint32_t Id() const { return reinterpret_cast<uintptr_t>(&slot_); }

    // False when the slot is taken.
    bool Begin(uint32_t flags, std::string_view command) {
        if (!SlotWord(&slot_.scriptId).Replace(0, Id()))
            return false;
        waits_ = (flags & QOV_SCRIPT_WAIT) != 0;
        CreateCompletionEvent();
        slot_.callerFlags = slot_.context = flags;
        slot_.endRequest = slot_.hostCount = 0;
        std::fill(std::begin(slot_.stats), std::end(slot_.stats), QovScriptStats{});
        SlotWord(&slot_.status).Exchange(QOV_SCRIPT_RUNNING);
        Submit(command);
        return true;
    }

    // False once the owner has freed the slot, or another has taken the area over.
    bool IsOurs() const { return SlotWord(&slot_.scriptId).Load() == Id() && slot_.eventNumber == eventNumber_; }

    uint32_t Status() const { return SlotWord(&slot_.status).Load(); }

    uint32_t Queue(std::string_view command) {
        if (SlotWord(&slot_.status).Exchange(QOV_SCRIPT_RUNNING) == QOV_SCRIPT_RUNNING)
            return QOV_SCRIPT_BUSY;
        Submit(command);
        return QOV_SCRIPT_ACCEPTED;
    }

    // The result, for a script whose calls wait.
    uint32_t Await() const {
        while (waits_) {
            const uint32_t status = Status();
            if (slot_.eventNumber != eventNumber_)
                return QOV_SCRIPT_UNREACHABLE;
            if (status != QOV_SCRIPT_RUNNING)
                return status;
            if (!WaitForEvent())
                return QOV_SCRIPT_UNREACHABLE;
        }
        return QOV_SCRIPT_ACCEPTED;
    }

    uint32_t Cancel() {
        if (Status() != QOV_SCRIPT_RUNNING)
            return QOV_SCRIPT_INVALID;
        slot_.cancelRequest = 1;
        WakeOwner();
        return QOV_SCRIPT_ACCEPTED;
    }

    uint32_t Progress() const {
        const QovScriptStats* stats = slot_.stats;
        if (const uint64_t total = ToNumber(stats[0].totalSize) + ToNumber(stats[1].totalSize))
            return QovInt64Percent(total, ToNumber(stats[0].totalDone) + ToNumber(stats[1].totalDone));
        const uint64_t fileSize = ToNumber(stats[0].fileSize);
        return fileSize == 0 ? 0 : QovInt64Percent(fileSize, ToNumber(stats[0].fileDone));
    }

    // It is the owner who frees the slot, when nothing writes to it any more.
    uint32_t End(std::string_view command) {
        if (Queue(command) == QOV_SCRIPT_BUSY) {
            SlotWord(&slot_.endRequest).Exchange(1);
            WakeOwner();
            return QOV_SCRIPT_BUSY;
        }
        const DWORD ownerThread = GetWindowThreadProcessId(Owner(), nullptr);
        if (ownerThread == GetCurrentThreadId())
            return QOV_SCRIPT_ACCEPTED;

        // Only the log's own result says whether it was written. The wait gives up without it only when the owner
        // has gone, or its thread has taken no message for far longer than writing a log takes.
        while (IsOurs()) {
            if (!WaitForEvent() || (IsOurs() && !OwnerAnswers()))
                return QOV_SCRIPT_UNREACHABLE;
        }

        // The freed slot holds the result of writing the log, until the next script takes it.
        const uint32_t logResult = Status();
        if (logResult == QOV_SCRIPT_RUNNING || slot_.eventNumber != eventNumber_)
            return QOV_SCRIPT_UNREACHABLE;
        return logResult;
    }

private:
    HWND Owner() const { return static_cast<HWND>(ULongToHandle(area_->requestWindow)); }
    // False once the owner has gone, or when there is nothing to wait on; true when the slot's event came, or a while
    // has passed.
    bool WaitForEvent() const {
        const DWORD waited = WaitForSingleObject(event_.get(), kOwnerCheckMilliseconds);
        return waited == WAIT_OBJECT_0 || (waited == WAIT_TIMEOUT && IsWindow(Owner()));
    }
    void WakeOwner() const { PostMessageA(Owner(), KJ_SCRIPT_EVENT, 0, 0); }
    bool OwnerAnswers() const {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutA(Owner(), WM_NULL, 0, 0, SMTO_NORMAL, kOwnerAnswerMilliseconds, &ignored) != 0;
    }

    // The number is unique among processes too, so it also tells this script from a later one in the same slot.
    void CreateCompletionEvent() {
        static std::atomic<uint32_t> lastNumber = GetCurrentProcessId() << 16;
        std::string name;
        do {
            eventNumber_ = ++lastNumber;
            name = Format("%s%X", kSlotEventPrefix, eventNumber_);
            event_ = UniqueHandle(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
        } while (GetLastError() == ERROR_ALREADY_EXISTS);
        slot_.eventNumber = eventNumber_;
        CopyTextCut(slot_.eventName, name);
    }

    // The state goes last: from then on the slot is the owner's.
    void Submit(std::string_view command) {
        slot_.exError = slot_.cancelRequest = 0;
        CopyTextCut(slot_.statement, command);
        SlotWord(&slot_.state).Exchange(QOV_SLOT_QUEUED);
        WakeOwner();
    }

    AreaView area_;
    ScriptSlot& slot_;
    UniqueHandle event_;
    uint32_t eventNumber_ = 0;
    bool waits_ = false;
};

// The scripts of this process. A view of the area stays mapped for as long as one of them, or a call, needs it.
class ClientTable {
public:
    std::shared_ptr<SlotClient> Begin(uint32_t flags, std::string_view command) {
        const std::scoped_lock lock(mutex_);
        std::erase_if(clients_, [](const auto& client) { return !client->IsOurs(); });
        const AreaView area = OpenArea();
        if (!area || !IsWindow(static_cast<HWND>(ULongToHandle(area->requestWindow))))
            return nullptr;
        for (ScriptSlot& slot : area->slots) {
            if (auto client = std::make_shared<SlotClient>(area, slot); client->Begin(flags, command))
                return clients_.emplace_back(std::move(client));
        }
        return nullptr;
    }

    std::shared_ptr<SlotClient> Find(uint32_t id) {
        const std::scoped_lock lock(mutex_);
        const auto found =
            std::find_if(clients_.begin(), clients_.end(), [id](const auto& client) { return client->Id() == id; });
        return found != clients_.end() && (*found)->IsOurs() ? *found : nullptr;
    }

    void Forget(const std::shared_ptr<SlotClient>& client) {
        const std::scoped_lock lock(mutex_);
        std::erase(clients_, client);
    }

private:
    AreaView OpenArea() {
        if (void* own = OwnSharedArea())
            return AreaView(static_cast<QovSharedArea*>(own), [](void*) {});
        AreaView area = view_.lock();
        if (!area)
            area.reset(static_cast<QovSharedArea*>(QovSharedAreaOpen(SharedAreaMode::Open, Role())),
                       QovSharedAreaClose);
        view_ = area;
        return area;
    }

    Mutex mutex_;
    std::weak_ptr<QovSharedArea> view_;
    std::vector<std::shared_ptr<SlotClient>> clients_;
};

uint32_t Execute(uint32_t handle, std::string_view command) {
    static ClientTable table;
    if (TraceEnabled())
        Trace(" QOV:QovScriptExecute : %s", ScriptMaskPassword(command).c_str());
    const std::string_view trimmed = QovStrTrim(command);
    const auto startsWith = [word = QovStrFirstWord(trimmed)](const char* name) {
        return EqualsIgnoringCase(word, name);
    };

    const auto client = startsWith("SCRIPT") ? table.Begin(handle, command) : table.Find(handle);
    if (!client)
        return QOV_SCRIPT_UNREACHABLE;
    if (startsWith("SCRIPT")) {
        client->Await();
        return client->Id();
    }
    if (startsWith("SCRIPTEND")) {
        table.Forget(client);
        return client->End(command);
    }
    if (startsWith("CANCEL"))
        return client->Cancel();
    if (EqualsIgnoringCase(trimmed, "GET STATUS"))
        return client->Status();
    if (EqualsIgnoringCase(trimmed, "GET PROGRESS"))
        return client->Progress();
    if (startsWith("GET"))
        return QOV_SCRIPT_INVALID;

    if (command.size() >= sizeof(ScriptSlot::statement))
        return QOV_SCRIPT_TOO_LONG;
    const uint32_t answer = client->Queue(command);
    return answer == QOV_SCRIPT_ACCEPTED ? client->Await() : answer;
}

}  // namespace
}  // namespace qov

uint32_t QOV_CALL QovScriptExecute(uint32_t handle, const char* command) {
    if (!command)
        return QOV_SCRIPT_INVALID;
    return qov::Guarded(QOV_SCRIPT_UNREACHABLE, [&] { return qov::Execute(handle, command); });
}
