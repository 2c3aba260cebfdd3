// A link's life: the call or the answer, the completions, and the hang-up.
#include "engine/link/comm_obj.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "common/basics/guarded.h"
#include "common/basics/strings.h"
#include "engine/link/keep_alive.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

constexpr std::string_view kAddressPrefix = "0pxr";

// The flags of a session block count from this version on.
constexpr uint16_t kSessionVersion = 0x101;
constexpr uint32_t kOffersEncryption = 0x1;

// The flags of an older block are left unread, so version 0x100 with flag 1 set still counts as no
// offer.
bool OffersEncryption(const PxrSessionBlock& session) {
    return session.version >= kSessionVersion && (session.flags & kOffersEncryption);
}

PxrSessionBlock OwnSession(bool offerEncryption) {
    return {.version = kSessionVersion, .flags = offerEncryption ? kOffersEncryption : 0};
}

uint8_t InstallFilter(uint32_t connection, uint8_t filter, uint8_t direction, uint32_t parameter) {
    PxrDcb block{.command = PXR_FILTER,
                 .filter = filter,
                 .direction = direction,
                 .connection = connection,
                 .parameter = parameter};
    return PxrSubmitStream(&block);
}

}  // namespace

// The copy has no bound of its own, so the name must not be longer than the field; what it leaves
// over is filled with spaces.
void PutServiceName(std::span<char, PXR_NAME_SIZE> field) {
    std::fill(std::ranges::copy(QovServiceName, field.begin()).out, field.end(), ' ');
}

// Close() may let go of the last reference, so the link must not be touched after it.
void CommObjClose::operator()(CommObj* link) const {
    CommObjTimeoutRemove(*link);
    link->Close();
}

CommObj::CommObj(MsgForm incoming, Compression level, uint32_t encryption, Waker wake)
    : incoming_(incoming), encryption_(encryption), pCommProc_(std::move(wake)), level_(level), wantedLevel_(level) {}

CommPtr CommObj::New(MsgForm incoming, Compression level, uint32_t encryption, Waker wake) {
    const auto link = std::make_shared<CommObj>(incoming, level, encryption, std::move(wake));
    // The link owns itself through self_, and the CommPtr is a mere handle whose deleter closes.
    // The object therefore outlives its handle until HangUp() or the last hang-up completion
    // resets self_.
    link->self_ = link;
    return CommPtr(link.get());
}

CommPtr CommObj::Create(std::string_view address, Compression level, uint32_t encryption, Waker wake) {
    CommPtr link = New(MsgForm::Reply, level, encryption, std::move(wake));
    // A completion on another thread waits here until the call is set up. An opening that fails at
    // once wakes the owner before it has been given the link.
    const std::scoped_lock lock(link->mutex_);
    PxrAddress binary{};
    // Text that has the prefix but does not parse as an address is tried as a name.
    if (EqualsIgnoringCase(address, kLocalAddress))
        link->BuildConnect({.type = PXR_ADDRESS_LOCAL});
    else if (address.starts_with(kAddressPrefix) && PxrAddressFromText(std::string(address).c_str(), &binary))
        link->BuildConnect(binary);
    else
        link->CallByName(address);
    return link;
}

CommPtr CommObj::Answer(PxrListenRecord& record, Waker wake, std::function<void()> answered) {
    CommPtr link = New(MsgForm::Request, Compression::None, 0, std::move(wake));
    const std::scoped_lock lock(link->mutex_);
    link->answered_ = std::move(answered);
    // The caller's block has to be read before the next line overwrites it with the reply, which
    // offers encryption just when the caller did.
    link->offeredEncryption_ = OffersEncryption(record.session);
    link->session_ = record.session = OwnSession(link->offeredEncryption_);
    link->opening_ = link->NewBlock(PXR_ANSWER);
    PutServiceName(link->opening_.name);
    link->SubmitOpening();
    return link;
}

// DcbDone() finds the link by the context and tells blocks apart by their address, so a block that
// completes by callback must sit in its member before it is submitted. The connection is 0 until
// the link is open.
PxrDcb CommObj::NewBlock(PxrCommand command) {
    PxrDcb block{.command = static_cast<uint8_t>(command), .connection = connection_, .context = this};
    PxrSetCallback(&block, DcbDone);
    return block;
}

// The first of two rounds with the same block: this one looks up the address, and OnOpeningDone()
// then starts the second through BuildConnect(). The call kind tells them apart.
void CommObj::CallByName(std::string_view name) {
    opening_ = NewBlock(PXR_CONNECT);
    opening_.callKind = PXR_CALL_BY_NAME;
    PxrPrepareName(std::string(name).c_str(), opening_.name);
    SubmitOpening();
}

void CommObj::BuildConnect(const PxrAddress& address) {
    // The offer is remembered apart from session_, because the peer's block replaces that one
    // during the call.
    offeredEncryption_ = encryption_ != 0 && address.type != PXR_ADDRESS_LOCAL;
    session_ = OwnSession(offeredEncryption_);
    opening_ = NewBlock(PXR_CONNECT);
    opening_.callKind = PXR_CALL_BY_ADDRESS;
    opening_.service = kQovService;
    opening_.address = address;
    opening_.buffer = &session_;
    opening_.length = sizeof session_;
    SubmitOpening();
}

void CommObj::SubmitOpening() {
    // Anything but pending means that no callback will come, so the completion is handled here,
    // with the lock still held.
    if (PxrSubmit(&opening_) != PXR_PENDING)
        OnOpeningDone();
}

void CommObj::OnOpeningDone() {
    const bool calling = opening_.command == PXR_CONNECT;
    // This comes before the look at closing_, so that it also runs for a link closed meanwhile.
    // Emptying the member makes it run once.
    if (answered_)
        std::exchange(answered_, nullptr)();
    if (closing_) {
        // Close() cancels a call and waits for it, but an answer cannot be cancelled.
        if (!calling)
            HangUp();
        return;
    }

    uint8_t status = opening_.status;
    // A call must reach exactly one peer: a count of 0 becomes "not found", and 2 or more "not
    // unique".
    if (status == PXR_OK && calling && opening_.count != 1)
        status = opening_.count == 0 ? PXR_NAME_NOT_FOUND : PXR_NAME_NOT_UNIQUE;
    // The address is copied because BuildConnect() fills opening_ anew while its parameter is
    // still in use.
    if (status == PXR_OK && opening_.callKind == PXR_CALL_BY_NAME)
        return BuildConnect(PxrAddress(opening_.address));
    if (status == PXR_OK && calling)
        status = Call();
    if (status == PXR_OK)
        status = MakeStream();

    if (status == PXR_OK) {
        // The connection is published once the filters are in, as IsConnected() is what lets data
        // flow. NewBlock() copies it, so it must be set before the send block is made, and the
        // flush then sends what was queued during the call.
        connection_ = opening_.connection;
        send_ = NewBlock(PXR_SEND);
        FlushLocked();
    } else {
        failure_ = status;
    }
    TellOwner();
}

uint8_t CommObj::Call() {
    PxrDcb block{.command = PXR_CALL_SERVICE, .connection = opening_.connection, .address = opening_.address};
    PutServiceName(block.name);
    PutServiceName(block.peerName);
    return PxrSubmit(&block);
}

uint8_t CommObj::MakeStream() {
    const uint32_t connection = opening_.connection;
    if (!PxrConnectionInfo(connection, &peer_))
        return PXR_BAD_CONNECTION;
    // Both ends must offer. On the answering side session_ is its own block, which already
    // reflects the caller's offer.
    const bool encrypt = offeredEncryption_ && OffersEncryption(session_);
    for (const uint8_t direction : {PXR_DIRECTION_RECEIVE, PXR_DIRECTION_SEND}) {
        // The level applies to what this side sends; the receiving filter gets 0.
        const uint32_t level = direction == PXR_DIRECTION_SEND ? static_cast<uint32_t>(level_) : 0;
        uint8_t status = PXR_OK;
        if (encrypt)
            status = InstallFilter(connection, PXR_FILTER_ENCRYPTION, direction, encryption_);
        if (status == PXR_OK)
            status = InstallFilter(connection, PXR_FILTER_COMPRESSION, direction, level);
        if (status != PXR_OK)
            return status;
    }
    return PXR_OK;
}

void CommObj::TellOwner() {
    if (!pCommProc_)
        return Trace(" [QOV: NO pComm->pCommProc ");
    Trace(" [QOV:pNO ");
    pCommProc_();
    Trace(" QOV:pNO] ");
}

CommObj::Step CommObj::FailedStep() const {
    const std::scoped_lock lock(mutex_);
    // A connection in opening_ that was not published means that the call got through and a later
    // step failed.
    if (!IsConnected())
        return opening_.connection ? Step::MakeStream : Step::Send;
    // Receive() copies a send's failure into failure_, so equal codes point to the send.
    return sendFailure_ != PXR_OK && sendFailure_ == failure_ ? Step::Send : Step::Receive;
}

PeerAddress CommObj::Peer() const {
    // This needs no lock, as MakeStream() fills peer_ before connection_ becomes nonzero.
    return IsConnected() ? std::bit_cast<PeerAddress>(peer_.address) : PeerAddress{};
}

bool CommObj::PeerIsThisProcess() const {
    return IsConnected() && peer_.isThisProcess;
}

void PXR_CALL CommObj::DcbDone(PxrDcb* block) {
    // This reference keeps the link, and the mutex locked below, alive until the callback is over.
    const auto link = static_cast<CommObj*>(block->context)->shared_from_this();
    // Hang-ups are handled without the lock, because HangUp() may call this directly while
    // OnOpeningDone() holds it. The second of the two completions releases the link.
    if (block->command == PXR_HANG_UP) {
        if (--link->hangUpsPending_ == 0)
            link->self_.reset();
        return;
    }

    const std::scoped_lock lock(link->mutex_);
    Guarded([&] {
        if (block == &link->opening_)
            return link->OnOpeningDone();
        if (link->closing_)
            return;
        if (block == &link->send_)
            link->OnSendDone();
        else
            link->receivePending_ = false;
        link->TellOwner();
    });
}

void CommObj::Close() {
    // HangUp() may reset self_, which could otherwise destroy the link in the middle of this
    // function.
    const auto alive = shared_from_this();
    std::unique_lock lock(mutex_);
    // The flush has to precede the hang-up. On a link that is not open yet it does nothing, and
    // what was queued is dropped.
    FlushLocked();
    closing_ = true;
    pCommProc_ = nullptr;
    if (answered_)
        return;  // The answer is still under way; its completion hangs up.
    const bool mayBeCalling = incoming_ == MsgForm::Reply && !IsConnected();
    // The cancelled call completes through DcbDone(), which takes the lock, so waiting for it with
    // the lock held would block both.
    lock.unlock();

    if (mayBeCalling) {
        PxrDcb cancel{.command = PXR_CANCEL, .buffer = &opening_};
        PxrSubmit(&cancel);
    }
    HangUp();
}

// The caller keeps the object alive.
void CommObj::HangUp() {
    if (!opening_.connection)
        return self_.reset();
    // The full count is set before the first submit, since a block may complete at once and would
    // otherwise release the link too early.
    hangUpsPending_ = hangUps_.size();
    for (PxrDcb& block : hangUps_) {
        block = NewBlock(PXR_HANG_UP);
        // NewBlock() has put in connection_, which is still 0 when the stream was not made.
        block.connection = opening_.connection;
        if (PxrSubmitStream(&block) != PXR_PENDING)
            DcbDone(&block);
    }
}

}  // namespace qov
