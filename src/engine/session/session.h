// What served sessions and slots share: a link, a worker, a service, and the round that drives them.
#pragma once

#include <memory>
#include <optional>

#include "engine/link/comm_obj.h"
#include "engine/link/exec_obj.h"
#include "engine/session/service.h"

namespace qov {

class Session : public FTrans {
public:
    MessageSink& ToPeer() final { return *link_; }
    MessageSink& ToClient() final { return ClientLink(); }
    bool CanSend() final;
    void Wake() final { worker_.Wake(); }
    void WakeAfter(uint32_t milliseconds) final { worker_.WakeAfter(milliseconds); }
    uint32_t SlotId() const final { return slotId_; }
    const FTHelloBody& Granted() const final { return granted_; }
    const FTHelloBody& PeerHello() const final { return peerHello_; }
    PeerAddress Peer() const final { return link_->Peer(); }
    bool PeerIsThisProcess() const final { return link_->PeerIsThisProcess(); }
    Compression AgreedCompression() const final { return compression_; }
    void SetWantedCompression(Compression level) final;
    uint32_t TimeoutValue() const final { return PxrConnectionTimeout(link_->Connection()); }

protected:
    ~Session() = default;

    // The link that leads to the script.
    virtual CommObj& ClientLink() = 0;

    // The peer's first and only hello is in peerHello_.
    virtual void OnHello() = 0;

    // Hands over what has arrived, lets the service work and sends what that gave. End when the link has failed.
    ExecObj::Next RunRound();

    // The peer's time runs from the first call, and its end wakes the worker.
    bool HelloIsOverdue();

    // Tells the service, and destroys it.
    void EndService(SessionEnd reason);

    ExecObj worker_;
    CommPtr link_;  // after the worker, which it wakes
    std::unique_ptr<FTService> service_;
    bool helloReceived_ = false;
    FTHelloBody peerHello_;
    FTHelloBody granted_;
    Compression compression_ = Compression::None;
    uint32_t slotId_ = 0;

private:
    bool ReceiveSome();
    bool StepSome();
    void Handle(const CommMsg& message);

    bool waitsForRoom_ = false;
    std::optional<ULONGLONG> helloDeadline_;
};

}  // namespace qov
