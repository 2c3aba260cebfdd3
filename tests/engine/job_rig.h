// The two ends of a job, joined back to back on the test's thread, so that a test can stop, damage or cut the
// conversation at any message, or play either side itself. Files are real.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/session/service.h"
#include "engine/wire/file_messages.h"

namespace qov::test {

class MessageQueue final : public MessageSink, public std::deque<StoredMsg> {
    void AddSndBuffer(FTMsgCode code, ByteView bytes) override;
};

class RigEnd final : public FTrans {
public:
    explicit RigEnd(bool slot);

    FTHelloBody granted;
    const FTHelloBody* peerHello = nullptr;
    Compression wanted = Compression::High;
    MessageQueue toPeer;
    MessageQueue toScript;
    std::unique_ptr<FTService> service;  // null for an end that the test plays, and after End()

    void End(SessionEnd why);

    MessageSink& ToPeer() override { return toPeer; }
    MessageSink& ToClient() override { return slot_ ? toScript : toPeer; }
    bool CanSend() override { return toPeer.empty(); }
    void Wake() override {}
    void WakeAfter(uint32_t) override {}
    bool IsSlot() const override { return slot_; }
    uint32_t SlotId() const override { return kSlotId; }
    const FTHelloBody& Granted() const override { return granted; }
    const FTHelloBody& PeerHello() const override { return *peerHello; }
    PeerAddress Peer() const override { return {}; }
    bool PeerIsThisProcess() const override { return false; }
    Compression AgreedCompression() const override { return Compression::High; }
    void SetWantedCompression(Compression level) override { wanted = level; }
    uint32_t TimeoutValue() const override { return 1000; }

    static constexpr uint32_t kSlotId = 7;

private:
    bool slot_;
};

class JobRig {
public:
    JobRig();

    RigEnd guest{true};
    RigEnd host{false};

    std::vector<StoredMsg> wire;   // what has passed between the ends, in either direction
    std::vector<StoredMsg> heard;  // by the script

    // Sees each message before it arrives.
    std::function<void(StoredMsg&)> tamper;

    // The script's answer to each question.
    AnswerMsg answer{.action = AnswerFlag::Skip};
    std::vector<ResultBlock> questions;

    template <class... Message>
    void Command(const Message&... message) {
        MessageQueue queue;
        queue.Send(message...);
        guest.service->OnCommand(queue.front().View());
    }

    void Start(JobFlags flags, const std::string& source, const std::string& target, QovDateTime dateFilter = {});

    // Passes at most one message each way and gives each end one step. False when nothing happened.
    bool Turn();
    void Settle();
    void RunUntil(const std::function<bool()>& condition);
    void RunUntilPassed(FTMsgCode code, size_t count = 1);

    // Runs until the script hears that code, and takes it from `heard`.
    StoredMsg Await(FTMsgCode code);
    JobResult Result(FTMsgCode code = FTMSG_JOB_STARTED) { return Await(code).View().As<JobResult>(); }
    QovResult Run(JobFlags flags, const std::string& source, const std::string& target);

    size_t Count(FTMsgCode code) const;
    size_t Bytes(FTMsgCode code) const;
    std::vector<StatusMsg> Reports(LogType kind) const;

private:
    bool Pass(RigEnd& from, RigEnd& to);
    bool Listen();
};

}  // namespace qov::test
