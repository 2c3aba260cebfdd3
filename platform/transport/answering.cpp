#include "answering.h"

#include <atomic>
#include <utility>

#include "block.h"
#include "connections.h"

namespace rurov {
namespace {

constinit std::array<std::atomic<PxrDcb*>, 256> listeners{};  // by service

// One call is offered at a time, to its end. So the answer block belongs to that call, and a listener that limits
// the calls pending from one machine never has cause to refuse an honest one.
constinit Monitor offering;
constinit std::atomic<DWORD> offeringThread;
constinit PxrDcb* answer = nullptr;

std::shared_ptr<Link> StartedLink(const LinkMaker& makeLink, const PxrSessionBlock& session, const Name& name) try {
    const auto link = makeLink(session, name);
    if (!link || link->Start())
        return link;
    link->Abandon();
    return nullptr;
} catch (const std::bad_alloc&) {
    return nullptr;
}

}  // namespace

uint8_t SubmitListen(PxrDcb& block) {
    if (!block.callback)
        return SetStatus(block, PXR_BAD_BLOCK);
    SetStatus(block, PXR_PENDING);
    listeners[block.service] = &block;
    return PXR_PENDING;
}

uint8_t SubmitAnswer(PxrDcb& block) {
    if (offeringThread != GetCurrentThreadId() || answer)
        return SetStatus(block, PXR_BAD_BLOCK);
    answer = &block;
    return SetStatus(block, PXR_PENDING);
}

bool OfferCall(uint8_t service, const PxrAddress& caller, const PxrSessionBlock& session, const LinkMaker& makeLink) {
    PxrDcb* const listener = listeners[service];
    if (!listener)
        return false;

    const std::scoped_lock held(offering);
    PxrListenRecord record{.event = PXR_EVENT_CALL, .caller = caller, .session = session};
    listener->buffer = &record;
    listener->length = sizeof record;
    offeringThread = GetCurrentThreadId();
    listener->callback(listener);
    offeringThread = 0;
    listener->buffer = nullptr;

    PxrDcb* const block = std::exchange(answer, nullptr);
    if (!block)
        return false;
    block->address = caller;
    const bool taken = listener->length != 0;
    const auto link = taken ? StartedLink(makeLink, record.session, std::bit_cast<Name>(block->name)) : nullptr;
    if (link)
        OpenConnection(link, *block);
    else
        Complete(*block, taken ? PXR_LINK_LOST : PXR_REFUSED);
    return link != nullptr;
}

}  // namespace rurov
