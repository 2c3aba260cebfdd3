#include "link.h"

#include <utility>

#include "block.h"

namespace rurov {
namespace {

constexpr size_t kBatchLimit = 512 * 1024;
constexpr size_t kReadAhead = 1024 * 1024;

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

bool Link::start() {
    const auto self = shared_from_this();
    return carrier_->start(self) && StartThread([self] { self->writeUntilClosed(); }) &&
           StartThread([self] { self->closeWhenAsked(); });
}

void Link::abandon() {
    carrier_->abort();
    peerEnded(PXR_LINK_LOST);
    const std::scoped_lock held(closer_);
    abandoned_ = true;
    closer_.notify();
}

void Link::setCompression(unsigned level) {
    const std::scoped_lock held(monitor_);
    compressionLevel_ = level;
}

uint8_t Link::send(PxrDcb& block) {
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
    const bool wakeWriter = std::exchange(writerIdle_, false);
    held.unlock();
    if (wakeWriter)
        monitor_.notify();
    return status;
}

uint8_t Link::receive(PxrDcb& block) {
    const std::scoped_lock held(monitor_);
    if (closing_)
        return SetStatus(block, PXR_HUNG_UP);
    if (pendingReceive_)
        return pendingReceive_ == &block ? uint8_t{PXR_BAD_BLOCK} : SetStatus(block, PXR_BAD_BLOCK);

    if (inbound_.size() >= block.length) {
        inbound_.pop(BufferOf(block));
        if (inbound_.room() >= kRoomWorthWakingFor && std::exchange(carrierWaitsForRoom_, false))
            monitor_.notify();
        return SetStatus(block, PXR_OK);
    }
    if (receiveFailure_ != PXR_OK)
        return SetStatus(block, receiveFailure_);
    pendingReceive_ = &block;
    return SetStatus(block, PXR_PENDING);
}

bool Link::deliver(Bytes bytes) {
    const std::scoped_lock held(monitor_);
    const auto unwanted = [&] { return closing_ || receiveFailure_ != PXR_OK; };
    while (!bytes.empty()) {
        carrierWaitsForRoom_ = inbound_.room() == 0;
        monitor_.wait([&] { return !carrierWaitsForRoom_ || unwanted(); });
        if (unwanted())
            break;

        const size_t count = std::min(bytes.size(), inbound_.room());
        inbound_.push(bytes.first(count));
        bytes = bytes.subspan(count);
        if (pendingReceive_ && inbound_.size() >= pendingReceive_->length) {
            inbound_.pop(BufferOf(*pendingReceive_));
            end(pendingReceive_, PXR_OK);
            runCallbacks();
        }
    }
    return receiveFailure_ == PXR_OK;
}

void Link::peerEnded(PxrStatus status) {
    const std::scoped_lock held(monitor_);
    if (receiveFailure_ != PXR_OK)
        return;
    receiveFailure_ = sendFailure_ = status;
    end(pendingSend_, status);
    end(pendingReceive_, status);
    monitor_.notify();
    runCallbacks();
}

void Link::writeUntilClosed() {
    bool carried = true;
    for (Batch batch; carried && takeBatch(batch);)
        carried = carry(batch);
    if (carried)
        carrier_->sayGoodbye();

    const std::scoped_lock held(monitor_);
    flushed_ = true;
    if (sendFailure_ == PXR_OK)
        sendFailure_ = PXR_LINK_LOST;
    end(pendingSend_, sendFailure_);
    monitor_.notify();
    runCallbacks();
}

// Waits for something to carry. False when there never will be.
bool Link::takeBatch(Batch& batch) {
    batch.bytes.clear();
    batch.runs.clear();

    const std::scoped_lock held(monitor_);
    monitor_.wait([&] {
        writerIdle_ = outbound_.runs.empty();
        return !writerIdle_ || closing_ || sendFailure_ != PXR_OK;
    });
    if (writerIdle_ || sendFailure_ != PXR_OK)
        return false;
    std::swap(batch, outbound_);
    end(pendingSend_, PXR_OK);
    runCallbacks();
    return true;
}

bool Link::carry(const Batch& batch) try {
    Bytes rest = batch.bytes;
    for (const Batch::Run& run : batch.runs) {
        if (!carrier_->carry(rest.first(run.size), run.level))
            return false;
        rest = rest.subspan(run.size);
    }
    return carrier_->flush();
} catch (const std::bad_alloc&) {
    carrier_->abort();
    return false;
}

uint8_t Link::hangUp(PxrDcb& block) {
    SetStatus(block, PXR_PENDING);
    {
        const std::scoped_lock held(monitor_);
        closing_ = true;
        end(pendingSend_, PXR_HUNG_UP);
        end(pendingReceive_, PXR_HUNG_UP);
    }
    monitor_.notify();

    const std::scoped_lock held(closer_);
    hangUps_.push_back(&block);
    closer_.notify();
    return PXR_PENDING;
}

// Null for a link that has no owner.
PxrDcb* Link::nextHangUp() {
    const std::scoped_lock held(closer_);
    closer_.wait([&] { return !hangUps_.empty() || abandoned_; });
    if (abandoned_)
        return nullptr;
    PxrDcb* const block = hangUps_.front();
    hangUps_.pop_front();
    return block;
}

// A thread that is there from the start: the writer may be stuck, and hanging up must not be able to fail.
void Link::closeWhenAsked() {
    PxrDcb* const first = nextHangUp();
    if (!first)
        return;
    std::unique_lock held(monitor_);
    runCallbacks();
    monitor_.wait([&] { return flushed_; }, Deadline(kLingerMilliseconds));
    endings_.push_back({first, PXR_OK});
    runCallbacks();

    held.unlock();
    PxrDcb* const second = nextHangUp();
    held.lock();
    endings_.push_back({second, PXR_OK});
    runCallbacks();

    // Closing a socket while the peer still sends would reset the connection, and with it our last bytes.
    monitor_.wait([&] { return !flushed_ || receiveFailure_ != PXR_OK; }, Deadline(kLingerMilliseconds));
    held.unlock();
    carrier_->abort();
}

void Link::completeOpening(PxrDcb& block) {
    const std::scoped_lock held(monitor_);
    endings_.push_back({&block, PXR_OK});
    runCallbacks();
}

void Link::end(PxrDcb*& pending, uint8_t status) {
    if (pending)
        endings_.push_back({std::exchange(pending, nullptr), status});
}

// Callbacks run in order and one at a time: a thread that finds another one at it leaves its endings to that one.
void Link::runCallbacks() {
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
