// One link to a peer module: the call, the queue of what is to be sent, and the messages that arrive.
#pragma once

#include <rurov.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/basics/sync.h"
#include "engine/util/compression.h"
#include "engine/util/peer_address.h"
#include "engine/wire/message_sink.h"

namespace qov {

constexpr std::string_view QovServiceName = "\x10qovqovqovqovqov";
constexpr uint8_t kQovService = 0x33;

// Fills a name field of a control block with QovServiceName.
void PutServiceName(std::span<char, PXR_NAME_SIZE> field);

class CommObj;

// Sends what is queued, hangs up, and returns when the owner will not be woken again. The link itself goes when the
// transport is done with it.
struct CommObjClose {
    void operator()(CommObj* link) const;
};

using CommPtr = std::unique_ptr<CommObj, CommObjClose>;

// The link connects by itself, and what is queued before that waits. Receive() is for one thread, the owner's;
// everything else may be called from any.
class CommObj final : public MessageSink, public std::enable_shared_from_this<CommObj> {
public:
    // Tells the owner to look again: the link is open, has failed, has a message, has room, or owes a keep-alive. It
    // runs on any thread with the link locked, so it must do no more than wake somebody.
    using Waker = std::function<void()>;

    // `address` is kLocalAddress, a transport address as text, or a name. `encryption` 0 asks for no filter.
    static CommPtr Create(std::string_view address, Compression level, uint32_t encryption, Waker wake);

    // From within the listen callback: takes the call that `record` announces. `answered` runs when the transport has
    // finished with the answer, for good or ill.
    static CommPtr Answer(PxrListenRecord& record, Waker wake, std::function<void()> answered);

    CommObj(MsgForm incoming, Compression level, uint32_t encryption, Waker wake);

    bool IsConnected() const { return connection_ != 0; }
    uint32_t Connection() const { return connection_; }

    // Zero and false until it is connected.
    PeerAddress Peer() const;
    bool PeerIsThisProcess() const;

    // The transport status that ended the link, or PXR_OK. What arrived before the end is received first.
    uint8_t Failure() const { return failure_; }

    // What it was that failed.
    enum class Step { Send, MakeStream, Receive };  // the call counts as a send
    Step FailedStep() const;

    // Ends a link whose peer does not keep to the protocol.
    void Reject() { failure_ = PXR_BAD_BLOCK; }

    // The next message if it is here, else nothing, and the owner is woken when it is. It is well-formed, and
    // lasts until the next call.
    std::optional<CommMsg> Receive();

    // Hands the queue to the transport. What that cannot take at once follows by itself.
    void FlushSndBuffer();

    // Whether more bulk data should be queued, and whether so much waits that even replies should stop.
    bool HasRoom() const;
    bool IsCongested() const;

    // For what is sent from now on. Returns whether that is a change.
    bool ChangeCompression(Compression level);

    // One tick of the keep-alive clock, and the owner's answer to it.
    void Tick();
    void SendKeepAlive();

    // Both leave out FTMSG_END.
    uint32_t SendCount() const { return sendCount_; }
    uint32_t MessageCount() const { return sendCount_ + receiveCount_; }

private:
    friend CommObjClose;

    // Bytes that are being read are asked for as a header and then as a body.
    enum class Reading { Nothing, Header, Body };

    static CommPtr New(MsgForm incoming, Compression level, uint32_t encryption, Waker wake);
    static void PXR_CALL DcbDone(PxrDcb* block);
    PxrDcb NewBlock(PxrCommand command);

    // With the lock held.
    void CallByName(std::string_view name);
    void BuildConnect(const PxrAddress& address);
    void SubmitOpening();
    void OnOpeningDone();
    uint8_t Call();
    uint8_t MakeStream();
    void TellOwner();
    void OnSendDone();
    void FlushLocked();
    void SetCompression(Compression level);
    void TimeoutRefresh() { idleTicks_ = 0; }
    size_t Backlog() const { return queue_.size() + sending_.size() - sent_; }

    void AddSndBuffer(FTMsgCode code, ByteView bytes) override;
    void Read(Reading what, std::span<uint8_t> target);
    void Close();
    void HangUp();

    const MsgForm incoming_;
    const uint32_t encryption_;
    std::shared_ptr<CommObj> self_;  // until the transport has no block of ours

    mutable Mutex mutex_;
    Waker pCommProc_;
    std::function<void()> answered_;
    bool closing_ = false;

    PxrDcb opening_{};           // the call or the answer
    PxrSessionBlock session_{};  // this side's; a call replaces it with the peer's
    bool offeredEncryption_ = false;
    PxrConnectionRecord peer_{};
    std::atomic<uint32_t> connection_ = 0;
    std::atomic<uint8_t> failure_ = PXR_OK;

    PxrDcb send_{};
    std::vector<uint8_t> queue_;
    std::vector<uint8_t> sending_;  // stays in place while the transport has it
    size_t sent_ = 0;
    bool sendPending_ = false;
    std::atomic<uint8_t> sendFailure_ = PXR_OK;
    Compression level_;
    Compression wantedLevel_;
    uint32_t idleTicks_ = 0;
    std::atomic<bool> keepAliveDue_ = false;
    std::atomic<uint32_t> sendCount_ = 0;

    PxrDcb receive_{};
    Reading reading_ = Reading::Nothing;
    std::atomic<bool> receivePending_ = false;
    std::array<uint8_t, kMsgHeaderSize> header_;
    std::array<uint8_t, kMaxBodySize> body_;
    std::atomic<uint32_t> receiveCount_ = 0;

    std::array<PxrDcb, 2> hangUps_{};  // one for each direction
    std::atomic<size_t> hangUpsPending_ = 0;
};

}  // namespace qov
