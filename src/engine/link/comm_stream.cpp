// A link's traffic. The transport mostly takes and gives bytes at once, so a busy link causes no callback at all.
#include <algorithm>
#include <limits>
#include <utility>

#include "engine/link/comm_obj.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

// The length field has 16 bits, so one send carries 65535 bytes at most.
constexpr size_t kLargestSend = std::numeric_limits<decltype(PxrDcb::length)>::max();

// Bulk data stops where one more message still fits a single send.
constexpr size_t kBulkLimit = kLargestSend - kMaxMsgSize;

// Above that and the largest piece that a sender adds at once, so that bulk alone never stops an end from listening.
constexpr size_t kCongestionLimit = 512 * 1024;

constexpr uint32_t kKeepAliveTicks = 540;

}  // namespace

void CommObj::AddSndBuffer(FTMsgCode code, ByteView bytes) {
    const std::scoped_lock lock(mutex_);
    // After a failure messages are dropped silently and not counted.
    if (sendFailure_ != PXR_OK || failure_ != PXR_OK)
        return;
    queue_.insert(queue_.end(), bytes.begin(), bytes.end());
    TimeoutRefresh();
    if (code != FTMSG_END)
        ++sendCount_;
}

void CommObj::FlushSndBuffer() {
    const std::scoped_lock lock(mutex_);
    FlushLocked();
}

void CommObj::FlushLocked() {
    // The loop runs as long as the transport takes pieces at once. A pending send stops it, and
    // OnSendDone() resumes it; a failed one empties the backlog, which ends it.
    while (IsConnected() && !sendPending_ && Backlog() > 0) {
        // The buffers are swapped only when all of sending_ has been taken, as the transport may
        // read from it until then. New messages gather in queue_ meanwhile.
        if (sent_ == sending_.size()) {
            sending_.clear();
            sending_.swap(queue_);
            sent_ = 0;
        }
        if (level_ != wantedLevel_)
            SetCompression(wantedLevel_);

        send_.buffer = &sending_[sent_];
        send_.length = static_cast<uint16_t>(std::min(sending_.size() - sent_, kLargestSend));
        sent_ += send_.length;
        // With 100000 bytes waiting, the first 65535 go out as "more" and the last 34465 as a
        // plain send. The backlog must be taken after sent_ has moved on, and it includes queue_.
        send_.command = Backlog() > 0 ? PXR_SEND_MORE : PXR_SEND;
        const uint8_t status = PxrSubmitStream(&send_);
        sendPending_ = status == PXR_PENDING;
        if (!sendPending_ && status != PXR_OK) {
            OnSendDone();
            TellOwner();
        }
    }
}

void CommObj::SetCompression(Compression level) {
    level_ = level;
    PxrDcb change{.command = PXR_SET_COMPRESSION, .connection = connection_, .parameter = static_cast<uint32_t>(level)};
    PxrSubmitStream(&change);
}

void CommObj::OnSendDone() {
    sendPending_ = false;
    if (send_.status == PXR_OK)
        return FlushLocked();
    Trace(" QOV: CommObjSend Err : %x ", send_.status);
    // failure_ is left alone so that Receive() can first hand out what has arrived. Emptying the
    // backlog keeps later flushes from sending anything.
    sendFailure_ = send_.status;
    queue_.clear();
    sent_ = sending_.size();
}

bool CommObj::HasRoom() const {
    const std::scoped_lock lock(mutex_);
    return Backlog() < kBulkLimit && sendFailure_ == PXR_OK;
}

bool CommObj::IsCongested() const {
    const std::scoped_lock lock(mutex_);
    return Backlog() >= kCongestionLimit;
}

bool CommObj::ChangeCompression(Compression level) {
    const std::scoped_lock lock(mutex_);
    // This just notes the wish; FlushLocked() applies it before the next piece, which may hold
    // messages queued earlier.
    return std::exchange(wantedLevel_, level) != level;
}

void CommObj::Tick() {
    const std::scoped_lock lock(mutex_);
    if (++idleTicks_ < kKeepAliveTicks)
        return;
    TimeoutRefresh();
    // The clock sends nothing itself: it leaves a mark and wakes the owner, who answers with
    // SendKeepAlive().
    keepAliveDue_ = true;
    TellOwner();
}

void CommObj::SendKeepAlive() {
    if (!keepAliveDue_.exchange(false))
        return;
    std::unique_lock lock(mutex_);
    const bool idle = IsConnected() && !sendPending_ && Backlog() == 0;
    // Send() ends in AddSndBuffer(), which takes the lock itself.
    lock.unlock();
    if (idle)
        Send(FTMSG_END);
}

std::optional<CommMsg> CommObj::Receive() {
    while (IsConnected() && failure_ == PXR_OK) {
        // This is read before receivePending_. The other way round, a receive could complete and a
        // send fail between the two reads, and the link would end with a message still unread.
        const uint8_t sendFailure = sendFailure_;
        if (receivePending_) {
            // Everything that had arrived has been handed out, so a failed send may now end the link.
            failure_ = sendFailure;
            break;
        }
        if (reading_ == Reading::Nothing) {
            Read(Reading::Header, header_);
            continue;
        }
        if (receive_.status != PXR_OK) {
            failure_ = receive_.status;
            break;
        }

        // After a body has been read, header_ still holds its header, so this parses the same one
        // again. A message with a length of 0 skips the body and is complete in one round.
        const auto header = ByteReader(header_).read<CommMsgHeader>();
        // The length comes from the peer and must be checked before it sizes the read into body_.
        if (header.length > kMaxBodySize) {
            Trace("MEMORY OVERWRITE : %i", header.length);
            Reject();
        } else if (reading_ == Reading::Header && header.length > 0) {
            Read(Reading::Body, std::span(body_).first(header.length));
        } else {
            // The next call starts with a new header, which makes way for a new body in the same
            // buffer.
            reading_ = Reading::Nothing;
            const CommMsg message{header.code, ByteView(body_).first(header.length)};
            if (!CommMsgIsWellFormed(message, incoming_)) {
                Reject();
            } else {
                receiveCount_ += message.code != FTMSG_END;
                return message;
            }
        }
    }
    return std::nullopt;
}

void CommObj::Read(Reading what, std::span<uint8_t> target) {
    // The block is made at the first read, when the connection that NewBlock() copies is known.
    if (!receive_.callback)
        receive_ = NewBlock(PXR_RECEIVE);
    reading_ = what;
    receive_.buffer = target.data();
    receive_.length = static_cast<uint16_t>(target.size());
    receivePending_ = true;  // Before the submit, as the callback may run before that returns.
    // A read that finishes at once brings no wake; the loop in Receive() goes straight on to its
    // status.
    if (PxrSubmitStream(&receive_) != PXR_PENDING)
        receivePending_ = false;
}

}  // namespace qov
