#include "calling.h"

#include <algorithm>

#include "answering.h"
#include "block.h"
#include "carriers.h"
#include "connections.h"
#include "profile.h"
#include "requests.h"

namespace rurov {
namespace {

// A call's thread works on copies, and touches the block only after it has claimed the right to end it.
struct Call {
    PxrDcb* block;
    PxrDcb request;
    PxrSessionBlock session;
    std::shared_ptr<SecureStream> stream;  // only for a call over TCP
    DWORD endingThread = 0;
};

struct Outcome {
    uint8_t status = PXR_OK;
    std::shared_ptr<Link> link;
    PxrSessionBlock peerSession{};
    std::vector<PxrAddress> owners;
};

struct Calls {
    Monitor monitor;
    std::vector<std::shared_ptr<Call>> underWay;
};

Outcome LookUp(const Call& call) {
    char text[PXR_NAME_SIZE + 1] = {};
    std::ranges::copy(call.request.name, text);
    PxrTrim(text);
    if (PxrAddress address; PxrAddressFromEndpoint(text, &address))
        return {.owners = {address}};

    constexpr size_t kEnoughToBeAmbiguous = 2;
    return {.owners = FindOwners(std::bit_cast<Name>(call.request.name), kEnoughToBeAmbiguous, HandshakeDeadline())};
}

Outcome CallThisProcess(const Call& call) {
    Outcome outcome;
    const bool taken = OfferCall(call.request.service, kLocalAddress, call.session,
                                 [&](const PxrSessionBlock& session, const Name& name) {
                                     auto [caller, answerer] = MakeLocalLinks(name);
                                     outcome.link = caller;
                                     outcome.peerSession = session;
                                     return answerer;
                                 });
    return taken ? outcome : Outcome{.status = PXR_REFUSED};
}

Outcome CallOverTcp(const Call& call) {
    const Opening opening{.purpose = Purpose::Link, .service = call.request.service, .session = call.session};
    OpeningReply reply;
    if (const uint8_t status = Dial(*call.stream, call.request.address, HandshakeDeadline(), opening, reply))
        return {.status = status};
    const PxrConnectionRecord peer{.address = call.request.address, .isThisProcess = reply.process == ThisProcess()};
    return {.link = MakeTcpLink(call.stream, peer, reply.name, reply.keepAliveSeconds), .peerSession = reply.session};
}

Outcome Attempt(const Call& call) try {
    if (call.request.callKind == PXR_CALL_BY_NAME)
        return LookUp(call);
    Outcome outcome = call.stream ? CallOverTcp(call) : CallThisProcess(call);
    if (outcome.link && !outcome.link->Start()) {
        outcome.link->Abandon();
        return {.status = PXR_NO_RESOURCES};
    }
    return outcome;
} catch (const std::bad_alloc&) {
    return {.status = PXR_NO_RESOURCES};
}

void Report(PxrDcb& block, const Outcome& outcome) {
    if (outcome.link) {
        *static_cast<PxrSessionBlock*>(block.buffer) = outcome.peerSession;
        OpenConnection(outcome.link, block);
        return;
    }
    block.count = outcome.owners.size();
    if (!outcome.owners.empty())
        block.address = outcome.owners.front();
    Complete(block, outcome.status);
}

void Run(const std::shared_ptr<Call>& call) {
    const Outcome outcome = Attempt(*call);

    auto& calls = Shared<Calls>();
    std::unique_lock held(calls.monitor);
    const bool cancelled = std::ranges::count(calls.underWay, call) == 0;
    call->endingThread = GetCurrentThreadId();
    held.unlock();

    if (!cancelled)
        Report(*call->block, outcome);
    else if (outcome.link)
        outcome.link->Abandon();

    held.lock();
    std::erase(calls.underWay, call);
    calls.monitor.Notify();
}

}  // namespace

uint8_t SubmitCall(PxrDcb& block) {
    const bool byAddress = block.callKind == PXR_CALL_BY_ADDRESS;
    if (byAddress ? !block.buffer : block.callKind != PXR_CALL_BY_NAME)
        return SetStatus(block, PXR_BAD_BLOCK);

    block.count = 0;
    block.connection = 0;
    const auto call = std::make_shared<Call>(Call{.block = &block, .request = block});
    if (byAddress)
        call->session = *static_cast<const PxrSessionBlock*>(block.buffer);
    if (byAddress && block.address.type != PXR_ADDRESS_LOCAL)
        call->stream = std::make_shared<SecureStream>(std::make_unique<Socket>());

    auto& calls = Shared<Calls>();
    const std::scoped_lock held(calls.monitor);
    calls.underWay.push_back(call);
    if (StartThread([call] { Run(call); }))
        return SetStatus(block, PXR_PENDING);
    calls.underWay.pop_back();
    return SetStatus(block, PXR_NO_RESOURCES);
}

void CancelCall(PxrDcb& block) {
    auto& calls = Shared<Calls>();
    const std::scoped_lock held(calls.monitor);

    // A running callback may submit the block again, so wait for it first.
    calls.monitor.Wait([&] {
        return std::ranges::none_of(calls.underWay, [&](const auto& call) {
            return call->block == &block && call->endingThread != 0 && call->endingThread != GetCurrentThreadId();
        });
    });
    std::erase_if(calls.underWay, [&](const auto& call) {
        if (call->block != &block || call->endingThread != 0)
            return false;
        if (call->stream)
            call->stream->Underlying().Abort();
        SetStatus(block, PXR_CANCELLED);
        return true;
    });
}

}  // namespace rurov
