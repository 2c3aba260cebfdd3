#include "engine/session/listener.h"

#include <bit>
#include <memory>

#include "common/basics/guarded.h"
#include "common/memory/memory.h"
#include "engine/link/comm_obj.h"
#include "engine/session/peer_counts.h"
#include "engine/session/served_session.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

constexpr uint16_t kListenerVersion = 0x200;
constexpr unsigned kPendingCallsPerMachine = 2;

constinit Services offeredServices;
constinit Mutex pendingLock;
constinit PeerCounts pendingCalls;

// Counts a call from the listen callback until its answer is through.
class PendingCall {
public:
    explicit PendingCall(const PeerAddress& caller) : caller_(caller) {
        const std::scoped_lock lock(pendingLock);
        refused_ = pendingCalls.Count(caller_) >= kPendingCallsPerMachine;
        counted_ = !refused_ && pendingCalls.Add(caller_);
        if (!counted_)
            Trace(refused_ ? " QOV:FTrans Too many listens for this machine " : " QOV:FTrans no room in listen array ");
    }
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;

    ~PendingCall() {
        const std::scoped_lock lock(pendingLock);
        if (counted_)
            pendingCalls.Remove(caller_);
        else if (!refused_)
            Trace(" QOV:FTrans LISTEN NOT FOUND IN ARRAY ");
    }

    // A call that merely finds the table full is taken.
    bool Refused() const { return refused_; }

private:
    const PeerAddress caller_;
    bool refused_;
    bool counted_;
};

bool TakeCall(PxrListenRecord& record) {
    auto call = std::make_shared<PendingCall>(std::bit_cast<PeerAddress>(record.caller));
    return !call->Refused() && FTInitSession(record, offeredServices, [call]() mutable { call.reset(); });
}

void PXR_CALL FTransListen(PxrDcb* block) {
    auto& record = *static_cast<PxrListenRecord*>(block->buffer);
    if (record.event == PXR_EVENT_VERSION)
        record.session.version = kListenerVersion;
    else if (record.event != PXR_EVENT_CALL || !Guarded(false, [&] { return TakeCall(record); }))
        block->length = 0;
}

}  // namespace

bool FTransStartListening(const Services& services) {
    offeredServices = services;

    PxrDcb registration{.command = PXR_REGISTER_NAME};
    PutServiceName(registration.name);
    PxrSubmit(&registration);

    // The block stays with the transport until the process ends.
    PxrDcb* const listen = QovMake<PxrDcb>(KJMemKind::Control).release();
    if (!listen)
        return false;
    listen->command = PXR_LISTEN;
    listen->service = kQovService;
    PxrSetCallback(listen, FTransListen);
    PxrSubmit(listen);
    return true;
}

}  // namespace qov
