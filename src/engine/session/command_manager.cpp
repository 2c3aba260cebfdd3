#include "engine/session/command_manager.h"

#include <algorithm>
#include <vector>

#include "common/basics/guarded.h"
#include "engine/session/slot_session.h"

namespace qov {
namespace {

constexpr size_t kMaxSlots = 10;

class CMgr final : public FTService {
public:
    CMgr(FTrans& session, CommObj& link, ServiceFactory makeJobService)
        : session_(session), link_(link), makeJobService_(makeJobService) {}

    void OnMessage(const CommMsg& message) override {
        std::erase_if(slots_, [](const auto& slot) { return slot->HasFailed(); });
        CMDispatch(message);
    }

    // Only this session hears that the link to the script has room again, which the slots may be waiting for.
    bool Step() override {
        for (const auto& slot : slots_)
            slot->Wake();
        return false;
    }

private:
    void CMDispatch(const CommMsg& message) {
        switch (message.code) {
        case FTMSG_OPEN:
            if (!Guarded(false, [&] { return Open(message.As<OpenRequest>()); }))
                CMReplyError(QovResult::MemoryError, 0);
            break;
        case FTMSG_HANGUP: slots_.clear(); break;
        default: CMFunction(message);
        }
    }

    bool Open(const OpenRequest& request) {
        if (slots_.size() == kMaxSlots)
            return false;
        auto slot = std::make_unique<SlotSession>(request, link_, session_.Granted(), makeJobService_);
        if (!slot->Start())
            return false;
        slots_.push_back(std::move(slot));
        return true;
    }

    void CMFunction(const CommMsg& command) {
        const uint32_t id = command.As<SlotMsg>().slotId;
        const auto slot = std::ranges::find(slots_, id, &SlotSession::SlotId);
        if (slot == slots_.end())
            CMReplyError(QovResult::UnknownSlot, id);
        else if (!(*slot)->Relay(command))
            link_.Reject();
    }

    void CMReplyError(QovResult result, uint32_t slotId) {
        link_.SendBatch(ResultMsg{.result = result, .request = FTMSG_OPEN, .slotId = slotId});
    }

    FTrans& session_;
    CommObj& link_;
    const ServiceFactory makeJobService_;
    std::vector<std::unique_ptr<SlotSession>> slots_;
};

}  // namespace

std::unique_ptr<FTService> MakeCommandManager(FTrans& session, CommObj& link, ServiceFactory makeJobService) {
    return std::make_unique<CMgr>(session, link, makeJobService);
}

}  // namespace qov
