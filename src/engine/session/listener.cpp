#include "engine/session/listener.h"

#include <bit>
#include <memory>

#include "common/basics/guarded.h"
#include "common/memory/memory.h"
#include "engine/link/comm_obj.h"
#include "engine/session/pending_call.h"
#include "engine/session/served_session.h"

namespace qov {
namespace {

constexpr uint16_t kListenerVersion = 0x200;

constinit Services offeredServices;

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
