#include "engine/session/session.h"

#include <utility>

#include "common/basics/guarded.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

// Enough that a busy worker spends its time on the work, and few enough that neither direction starves the other.
constexpr int kMessagesPerRound = 64;
constexpr int kStepsPerRound = 32;

// A peer greets as soon as it is connected. One that does not would hold a worker for ever.
constexpr uint32_t kHelloMilliseconds = 20'000;

}  // namespace

bool Session::CanSend() {
    const bool room = link_->HasRoom() && ClientLink().HasRoom();
    waitsForRoom_ |= !room;
    return room;
}

void Session::SetWantedCompression(Compression level) {
    if (link_->ChangeCompression(level))
        Trace("QOV:Changing compression due to file extension");
}

ExecObj::Next Session::RunRound() {
    bool more = ReceiveSome();
    if (link_->Failure() != PXR_OK)
        return ExecObj::Next::End;
    more |= StepSome();

    link_->SendKeepAlive();
    link_->FlushSndBuffer();
    ClientLink().FlushSndBuffer();

    // Where a flush has made no room a send is pending, and its end wakes the worker.
    if (std::exchange(waitsForRoom_, false))
        more |= CanSend();
    return more ? ExecObj::Next::Again : ExecObj::Next::Sleep;
}

bool Session::ReceiveSome() {
    for (int i = 0; i < kMessagesPerRound; ++i) {
        // Whoever does not take the replies is not listened to. This bounds the queues without dropping anything.
        if (link_->IsCongested() || ClientLink().IsCongested()) {
            waitsForRoom_ = true;
            return false;
        }
        const auto message = link_->Receive();
        if (!message)
            return false;
        Handle(*message);
    }
    return true;
}

bool Session::StepSome() {
    for (int i = 0; i < kStepsPerRound; ++i) {
        if (!service_ || !service_->Step())
            return false;
    }
    return true;
}

void Session::Handle(const CommMsg& message) {
    switch (message.code) {
    case FTMSG_HELLO:
        if (std::exchange(helloReceived_, true))
            return link_->Reject();
        peerHello_ = message.As<FTHelloBody>();
        return OnHello();
    case FTMSG_END:
    case FTMSG_IGNORED: return;
    case FTMSG_CONTEXT:
        // To a command manager it is one more command of its script, for the slot that it names.
        if (peerHello_.kind != SessionKind::CommandManager) {
            if (!IsSlot())
                slotId_ = message.As<SlotMsg>().slotId;
            return;
        }
        [[fallthrough]];
    default:
        if (service_)
            service_->OnMessage(message);
    }
}

bool Session::HelloIsOverdue() {
    if (helloReceived_)
        return false;
    const ULONGLONG now = GetTickCount64();
    helloDeadline_ = helloDeadline_.value_or(now + kHelloMilliseconds);
    if (now < *helloDeadline_)
        WakeAfter(static_cast<uint32_t>(*helloDeadline_ - now));
    return now >= *helloDeadline_;
}

void Session::EndService(SessionEnd reason) {
    if (const auto service = std::move(service_))
        Guarded([&] { service->OnEnd(reason); });
}

}  // namespace qov
