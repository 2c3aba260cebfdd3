#include "link.h"

#include <utility>

#include "block.h"

namespace rurov {
namespace {

constexpr size_t kBatchLimit = 512 * 1024;
constexpr size_t kReadAhead = 1024 * 1024;

// What a sending thread may carry itself: a small file, a reply. Compressing more would hold up its own work.
constexpr size_t kCarriedAtOnce = 16 * 1024;

// A carrier that found the store full sleeps until it is half empty, not just until the next receive.
constexpr size_t kRoomWorthWakingFor = kReadAhead / 2;

// How long a hang-up waits for its bytes to leave, and then for the peer to close its side.
constexpr DWORD kLingerMilliseconds = 10'000;

Buffer BufferOf(const PxrDcb& block) {
    return {static_cast<uint8_t*>(block.buffer), block.length};
}

}  // namespace

Link::Link(std::unique_ptr<Carrier> carrier, const PxrConnectionRecord& peer, const Name& serviceName)
    : carrier_(std::move(carrier)), peer_(peer), serviceName_(serviceName), inbound_(kReadAhead) {}

bool Link::Start() {
    const auto self = shared_from_this();
    return carrier_->Start(self) && StartThread([self] { self->WriteUntilClosed(); }) &&
           StartThread([self] { self->CloseWhenAsked(); });
}

void Link::Abandon() {
    carrier_->Abort();
    PeerEnded(PXR_LINK_LOST);
    const std::scoped_lock held(closer_);
    abandoned_ = true;
    closer_.Notify();
}

void Link::SetCompression(unsigned level) {
    const std::scoped_lock held(monitor_);
    compressionLevel_ = level;
}

uint8_t Link::Send(PxrDcb& block) {
    std::unique_lock held(monitor_);
    if (closing_ || sendFailure_ != PXR_OK)
        return SetStatus(block, closing_ ? PXR_HUNG_UP : sendFailure_);
    if (pendingSend_)
        return pendingSend_ == &block ? uint8_t{PXR_BAD_BLOCK} : SetStatus(block, PXR_BAD_BLOCK);

    const Bytes bytes = BufferOf(block);
    if (outbound_.runs.empty() || outbound_.runs.back().level != compressionLevel_)
        outbound_.runs.push_back({.size = 0, .level = compressionLevel_});
    outbound_.bytes.insert(outbound_.bytes.end(), bytes.begin(), bytes.end());
    outbound_.runs.back().size += bytes.size();

    if (outbound_.bytes.size() >= kBatchLimit)
        pendingSend_ = &block;
    const uint8_t status = SetStatus(block, pendingSend_ ? PXR_PENDING : PXR_OK);
    if (writerIdle_ && !carrierBusy_ && outbound_.bytes.size() <= kCarriedAtOnce && carrier_->CarriesAtOnce()) {
        std::swap(atOnce_, outbound_);
        carrierBusy_ = true;
        held.unlock();
        const bool carried = CarryAtOnce();
        const bool leftSome = carried && !carrier_->CarriesAtOnce();
        held.lock();
        carrierBusy_ = false;
        if (!carried && sendFailure_ == PXR_OK)
            sendFailure_ = PXR_LINK_LOST;
        // What the socket could not take at once is the writer's, and so is the carrier once a woken writer waits.
        if (leftSome)
            unfinished_ = true;
        const bool wakeWriter = !carried || leftSome || !writerIdle_;
        held.unlock();
        if (wakeWriter)
            monitor_.Notify();
        return status;
    }
    const bool wakeWriter = std::exchange(writerIdle_, false);
    held.unlock();
    if (wakeWriter)
        monitor_.Notify();
    return status;
}

bool Link::CarryAtOnce() {
    const bool carried = Carry(atOnce_, Flushing::AtOnce);
    atOnce_.bytes.clear();
    atOnce_.runs.clear();
    return carried;
}

uint8_t Link::Receive(PxrDcb& block) {
    const std::scoped_lock held(monitor_);
    if (closing_)
        return SetStatus(block, PXR_HUNG_UP);
    if (pendingReceive_)
        return pendingReceive_ == &block ? uint8_t{PXR_BAD_BLOCK} : SetStatus(block, PXR_BAD_BLOCK);

    if (inbound_.Size() >= block.length) {
        inbound_.Pop(BufferOf(block));
        if (inbound_.Room() >= kRoomWorthWakingFor && std::exchange(carrierWaitsForRoom_, false))
            monitor_.Notify();
        return SetStatus(block, PXR_OK);
    }
    if (receiveFailure_ != PXR_OK)
        return SetStatus(block, receiveFailure_);
    pendingReceive_ = &block;
    return SetStatus(block, PXR_PENDING);
}

bool Link::Deliver(Bytes bytes) {
    const std::scoped_lock held(monitor_);
    const auto unwanted = [&] { return closing_ || receiveFailure_ != PXR_OK; };
    while (!bytes.empty()) {
        carrierWaitsForRoom_ = inbound_.Room() == 0;
        monitor_.Wait([&] { return !carrierWaitsForRoom_ || unwanted(); });
        if (unwanted())
            break;

        const size_t count = std::min(bytes.size(), inbound_.Room());
        inbound_.Push(bytes.first(count));
        bytes = bytes.subspan(count);
        if (pendingReceive_ && inbound_.Size() >= pendingReceive_->length) {
            inbound_.Pop(BufferOf(*pendingReceive_));
            End(pendingReceive_, PXR_OK);
            RunCallbacks();
        }
    }
    return receiveFailure_ == PXR_OK;
}

void Link::PeerEnded(PxrStatus status) {
    const std::scoped_lock held(monitor_);
    if (receiveFailure_ != PXR_OK)
        return;
    receiveFailure_ = sendFailure_ = status;
    End(pendingSend_, status);
    End(pendingReceive_, status);
    monitor_.Notify();
    RunCallbacks();
}

void Link::WriteUntilClosed() {
    bool carried = true;
    for (Batch batch; carried;) {
        const WriterTask task = TakeBatch(batch);
        if (task == WriterTask::Stop)
            break;
        carried = task == WriterTask::Carry ? Carry(batch, Flushing::Wait) : carrier_->KeepAlive();
    }
    if (carried)
        carrier_->SayGoodbye();

    const std::scoped_lock held(monitor_);
    flushed_ = true;
    if (sendFailure_ == PXR_OK)
        sendFailure_ = PXR_LINK_LOST;
    End(pendingSend_, sendFailure_);
    monitor_.Notify();
    RunCallbacks();
}

// Waits for something to carry. A link that is quiet for long has to say that it is still there. The writer has the
// carrier to itself from the return until it comes back.
Link::WriterTask Link::TakeBatch(Batch& batch) {
    batch.bytes.clear();
    batch.runs.clear();

    const std::scoped_lock held(monitor_);
    carrierBusy_ = false;
    const bool woken = monitor_.Wait(
        [&] {
            writerIdle_ = outbound_.runs.empty() && !unfinished_;
            return !writerIdle_ || closing_ || sendFailure_ != PXR_OK;
        },
        Deadline(carrier_->KeepAliveInterval()));
    writerIdle_ = false;
    monitor_.Wait([&] { return !carrierBusy_; });
    carrierBusy_ = true;
    const bool toFinish = std::exchange(unfinished_, false);
    if (sendFailure_ != PXR_OK || (woken && outbound_.runs.empty() && !toFinish))
        return WriterTask::Stop;
    if (outbound_.runs.empty() && !toFinish)
        return WriterTask::KeepAlive;
    std::swap(batch, outbound_);
    End(pendingSend_, PXR_OK);
    RunCallbacks();
    return WriterTask::Carry;
}

bool Link::Carry(const Batch& batch, Flushing flushing) try {
    Bytes rest = batch.bytes;
    for (const Batch::Run& run : batch.runs) {
        if (!carrier_->Carry(rest.first(run.size), run.level))
            return false;
        rest = rest.subspan(run.size);
    }
    return flushing == Flushing::Wait ? carrier_->Flush() : carrier_->StartFlush();
} catch (const std::bad_alloc&) {
    carrier_->Abort();
    return false;
}

uint8_t Link::HangUp(PxrDcb& block) {
    SetStatus(block, PXR_PENDING);
    {
        const std::scoped_lock held(monitor_);
        closing_ = true;
        End(pendingSend_, PXR_HUNG_UP);
        End(pendingReceive_, PXR_HUNG_UP);
    }
    monitor_.Notify();

    const std::scoped_lock held(closer_);
    hangUps_.push_back(&block);
    closer_.Notify();
    return PXR_PENDING;
}

// Null for a link that has no owner.
PxrDcb* Link::NextHangUp() {
    const std::scoped_lock held(closer_);
    closer_.Wait([&] { return !hangUps_.empty() || abandoned_; });
    if (abandoned_)
        return nullptr;
    PxrDcb* const block = hangUps_.front();
    hangUps_.pop_front();
    return block;
}

// A thread that is there from the start: the writer may be stuck, and hanging up must not be able to fail.
void Link::CloseWhenAsked() {
    PxrDcb* const first = NextHangUp();
    if (!first)
        return;
    std::unique_lock held(monitor_);
    RunCallbacks();
    monitor_.Wait([&] { return flushed_; }, Deadline(kLingerMilliseconds));
    endings_.push_back({first, PXR_OK});
    RunCallbacks();

    held.unlock();
    PxrDcb* const second = NextHangUp();
    held.lock();
    endings_.push_back({second, PXR_OK});
    RunCallbacks();

    // Closing a socket while the peer still sends would reset the connection, and with it our last bytes.
    monitor_.Wait([&] { return !flushed_ || receiveFailure_ != PXR_OK; }, Deadline(kLingerMilliseconds));
    held.unlock();
    carrier_->Abort();
}

void Link::CompleteOpening(PxrDcb& block) {
    const std::scoped_lock held(monitor_);
    endings_.push_back({&block, PXR_OK});
    RunCallbacks();
}

void Link::End(PxrDcb*& pending, uint8_t status) {
    if (pending)
        endings_.push_back({std::exchange(pending, nullptr), status});
}

// Callbacks run in order and one at a time: a thread that finds another one at it leaves its endings to that one.
void Link::RunCallbacks() {
    if (std::exchange(inCallback_, true))
        return;
    while (!endings_.empty()) {
        const Ending ending = endings_.front();
        endings_.pop_front();
        monitor_.unlock();
        Complete(*ending.block, ending.status);
        monitor_.lock();
    }
    inCallback_ = false;
}

}  // namespace rurov
