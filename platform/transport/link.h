// One end of a link: what has been sent and waits to be carried, what has arrived and waits to be received, and the
// blocks that are pending on either.
//
// A system call or a thread hand-off costs as much as copying a hundred messages. So a send only appends to a batch,
// which the link's writer thread takes whole whenever it is free, and what arrives is stored ahead of the receives.
// A small send to an idle writer is carried by the sending thread itself, as far as that needs no wait: waking the
// writer would cost more than the carrying.
#pragma once

#include <deque>
#include <vector>

#include "byte_ring.h"

namespace rurov {

class Link;

// How a link's bytes reach its other end.
class Carrier {
public:
    virtual ~Carrier() = default;

    // Begins to hand what arrives to the link.
    [[nodiscard]] virtual bool Start(const std::shared_ptr<Link>& link) = 0;

    // How long the writer may have nothing to carry before it shows the peer that this end is still there.
    virtual DWORD KeepAliveInterval() const { return INFINITE; }

    // These run on the link's writer thread, and may block.
    [[nodiscard]] virtual bool Carry(Bytes bytes, unsigned compressionLevel) = 0;
    [[nodiscard]] virtual bool Flush() = 0;
    [[nodiscard]] virtual bool KeepAlive() { return true; }
    virtual void SayGoodbye() = 0;

    // Whether Carry() and StartFlush() could now run on a sending thread, where they must never block. What
    // StartFlush() could not send at once leaves with the next Flush().
    virtual bool CarriesAtOnce() const { return false; }
    [[nodiscard]] virtual bool StartFlush() { return false; }

    // Gives up, from any thread: nothing blocks any longer.
    virtual void Abort() = 0;
};

class Link : public std::enable_shared_from_this<Link> {
public:
    Link(std::unique_ptr<Carrier> carrier, const PxrConnectionRecord& peer, const Name& serviceName);

    [[nodiscard]] bool Start();

    const PxrConnectionRecord& Peer() const { return peer_; }
    const Name& ServiceName() const { return serviceName_; }

    // For the link's owner. Each returns what a submit returns.
    uint8_t Send(PxrDcb& block);
    uint8_t Receive(PxrDcb& block);
    uint8_t HangUp(PxrDcb& block);
    void SetCompression(unsigned level);

    // For a link that no owner took.
    void Abandon();

    // Ends the block that made this link, in turn with the link's other callbacks.
    void CompleteOpening(PxrDcb& block);

    // For the carrier. Delivering waits for room, and fails once the peer has ended.
    [[nodiscard]] bool Deliver(Bytes bytes);
    void PeerEnded(PxrStatus status);

private:
    // Bytes to be carried, in runs of one compression level each.
    struct Batch {
        struct Run {
            size_t size;
            unsigned level;
        };
        std::vector<uint8_t> bytes;
        std::vector<Run> runs;
    };

    struct Ending {
        PxrDcb* block;
        uint8_t status;
    };

    enum class WriterTask { Carry, KeepAlive, Stop };

    void WriteUntilClosed();
    WriterTask TakeBatch(Batch& batch);
    enum class Flushing { Wait, AtOnce };
    bool Carry(const Batch& batch, Flushing flushing);
    bool CarryAtOnce();
    void CloseWhenAsked();
    PxrDcb* NextHangUp();

    // With the lock held.
    void End(PxrDcb*& pending, uint8_t status);
    void RunCallbacks();

    const std::unique_ptr<Carrier> carrier_;
    const PxrConnectionRecord peer_;
    const Name serviceName_;

    Monitor monitor_;
    Batch outbound_;
    ByteRing inbound_;
    unsigned compressionLevel_ = 0;
    PxrDcb* pendingSend_ = nullptr;
    PxrDcb* pendingReceive_ = nullptr;
    PxrStatus sendFailure_ = PXR_OK;
    PxrStatus receiveFailure_ = PXR_OK;  // what a receive gets once the stored bytes are used up
    bool writerIdle_ = false;
    bool carrierBusy_ = false;  // the writer, or a sending thread, uses it without the lock
    Batch atOnce_;              // what a sending thread carries
    bool unfinished_ = false;   // by a sending thread, for the writer to flush
    bool carrierWaitsForRoom_ = false;
    bool closing_ = false;
    bool flushed_ = false;
    std::deque<Ending> endings_;
    bool inCallback_ = false;

    // The closer thread has a monitor of its own, so that traffic does not wake it.
    Monitor closer_;
    std::deque<PxrDcb*> hangUps_;
    bool abandoned_ = false;
};

}  // namespace rurov
