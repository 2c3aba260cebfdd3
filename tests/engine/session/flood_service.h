// A job service for testing what lies beneath jobs. On FTMSG_JOB_START, which a slot passes on, the served end sends
// `onError` blocks of numbered data, and the slot reports each to the script.
#pragma once

#include <atomic>

#include "engine/session/service.h"
#include "engine/wire/job_messages.h"

namespace qov::test {

class FloodService final : public FTService {
public:
    static inline std::atomic<uint32_t> blocksSent = 0;
    static inline std::atomic<int> alive = 0;
    static inline std::atomic<int> slotsHungUp = 0;
    static inline std::atomic<int> callersLeft = 0;

    static std::unique_ptr<FTService> Make(FTrans& session) { return std::make_unique<FloodService>(session); }

    explicit FloodService(FTrans& session) : session_(session) { ++alive; }
    ~FloodService() override { --alive; }

    void OnCommand(const CommMsg& command) override { session_.ToPeer().SendBatch(command); }

    void OnMessage(const CommMsg& message) override {
        if (message.code == FTMSG_JOB_START) {
            next_ = 0;
            blocks_ = message.As<JobStartMsg>().onError;
        } else if (message.code == FTMSG_FILE_DATA) {
            session_.ToClient().SendBatch(StatusMsg{.slotId = session_.SlotId(),
                                                    .value = ByteReader(message.body).read<uint32_t>(),
                                                    .text = std::string(200, 'x')});
        } else if (session_.IsSlot()) {
            session_.ToClient().SendBatch(message);
        }
    }

    bool Step() override {
        if (next_ == blocks_ || !session_.CanSend())
            return false;
        session_.ToPeer().Send(FTMSG_FILE_DATA, std::array<uint32_t, 1024>{next_++});
        ++blocksSent;
        if (next_ == blocks_)
            session_.ToPeer().SendBatch(FTMSG_JOB_STARTED, JobResult{session_.SlotId()});
        return true;
    }

    void OnEnd(SessionEnd reason) override {
        slotsHungUp += session_.IsSlot() && reason == SessionEnd::HungUp;
        callersLeft += reason == SessionEnd::PeerLeft;
    }

private:
    FTrans& session_;
    uint32_t next_ = 0;
    uint32_t blocks_ = 0;
};

}  // namespace qov::test
