#include "requests.h"

#include <rurov_rpc.h>

#include <cstring>
#include <set>

#include "profile.h"

namespace rurov {
namespace {

using Packet = std::vector<uint8_t>;

struct Registry {
    Monitor monitor;
    std::set<Name> names;
    std::array<PxrRpcHandler, 256> registered{};  // by service
    std::array<PxrRpcHandler, 256> serving{};
};

bool WritePacket(SecureStream& stream, Bytes packet) {
    return stream.WriteRecord(static_cast<uint16_t>(packet.size())) && stream.Write(packet) && stream.Flush();
}

bool ReadPacket(SecureStream& stream, Packet& packet) {
    uint16_t length = 0;
    if (!stream.ReadRecord(length))
        return false;
    packet.resize(length);
    return stream.Read(packet);
}

bool Reply(SecureStream& stream, PxrStatus status) {
    return stream.WriteRecord(OpeningReply{.status = static_cast<uint8_t>(status)}) && stream.Flush() &&
           status == PXR_OK;
}

// ---- Asking ----

struct Question {
    Opening opening;
    Packet packet;  // empty for a name
    unsigned retries = 0;
    Deadline deadline;
};

struct Answer {
    PxrAddress responder;
    Packet packet;
};

// Only a failure to connect is tried again: later, the peer may already have served the request.
std::optional<Answer> Ask(const PxrAddress& peer, const Question& question) try {
    for (unsigned attempt = 0; attempt <= question.retries && question.deadline.Left() > 0; ++attempt) {
        SecureStream stream(std::make_unique<Socket>());
        OpeningReply reply;
        const uint8_t status = Dial(stream, peer, question.deadline, question.opening, reply);
        if (status == PXR_NO_ANSWER)
            continue;
        if (status != PXR_OK)
            break;

        Answer answer{.responder = peer};
        if (question.packet.empty() ||
            (WritePacket(stream, question.packet) && ReadPacket(stream, answer.packet) &&
             answer.packet.size() >= sizeof(PxrRpcHeader) && answer.packet.size() <= question.packet.size())) {
            return answer;
        }
        break;
    }
    return std::nullopt;
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

// Asks all at once. Those that are still busy when enough have answered finish in the background.
std::vector<Answer> AskAll(const std::vector<PxrAddress>& peers, const Question& question, size_t enough) {
    struct Round {
        Monitor monitor;
        std::vector<Answer> answers;
        size_t busy = 0;
    };
    const auto round = std::make_shared<Round>();
    round->answers.reserve(peers.size());

    const std::scoped_lock held(round->monitor);
    for (const PxrAddress& peer : peers) {
        round->busy += StartThread([round, peer, question] {
            std::optional<Answer> answer = Ask(peer, question);
            const std::scoped_lock reporting(round->monitor);
            if (answer)
                round->answers.push_back(std::move(*answer));
            --round->busy;
            round->monitor.Notify();
        });
    }
    // Whoever expects no answer still wants the request delivered.
    round->monitor.Wait([&] { return round->busy == 0 || (enough > 0 && round->answers.size() >= enough); },
                        question.deadline);
    return {round->answers.begin(), round->answers.begin() + std::min(enough, round->answers.size())};
}

Deadline DeadlineOf(const PxrRpcBlock& block) {
    return Deadline(block.timeout * kMillisecondsPerSecond / PXR_RPC_TICKS_PER_SECOND);
}

Name NameOf(const PxrRpcBlock& block) {
    return std::bit_cast<Name>(block.name);
}

PxrStatus Call(PxrRpcBlock& block) {
    if (!block.packet || block.length <= sizeof(PxrRpcHeader))
        return PXR_BAD_BLOCK;
    const PxrAddress destination = reinterpret_cast<const PxrRpcHeader*>(block.packet)->destination;
    const Question question{.opening = {.purpose = Purpose::Request, .service = block.packet[sizeof(PxrRpcHeader)]},
                            .packet = Packet(block.packet, block.packet + block.length),
                            .retries = block.retries,
                            .deadline = DeadlineOf(block)};

    const auto peers = destination.type == 0 ? ListedPeers() : std::vector{destination};
    for (Answer& answer : AskAll(peers, question, block.expected)) {
        auto& header = *reinterpret_cast<PxrRpcHeader*>(answer.packet.data());
        header.length = answer.packet.size() - sizeof header;
        header.responder = answer.responder;
        answer.packet.resize(block.length);
        std::ranges::copy(answer.packet, block.packet + ++block.count * block.length);
    }
    return PXR_OK;
}

PxrStatus FindName(PxrRpcBlock& block) {
    if (!block.owners)
        return PXR_BAD_BLOCK;
    const auto owners = FindOwners(NameOf(block), block.expected, DeadlineOf(block));
    std::ranges::copy(owners, block.owners);
    block.count = owners.size();
    return PXR_OK;
}

PxrStatus ChangeRegistry(const PxrRpcBlock& block) {
    auto& registry = Shared<Registry>();
    const std::scoped_lock held(registry.monitor);
    switch (block.command) {
    case PXR_RPC_ADD_NAME: registry.names.insert(NameOf(block)); return PXR_OK;
    case PXR_RPC_DELETE_NAME: registry.names.erase(NameOf(block)); return PXR_OK;
    case PXR_RPC_REGISTER: registry.registered[block.service] = block.handler; return PXR_OK;
    default: return PXR_BAD_BLOCK;
    }
}

}  // namespace

void AddName(const Name& name) {
    auto& registry = Shared<Registry>();
    const std::scoped_lock held(registry.monitor);
    registry.names.insert(name);
}

std::vector<PxrAddress> FindOwners(const Name& name, size_t most, Deadline deadline) {
    const Question question{.opening = {.purpose = Purpose::FindName, .name = name}, .deadline = deadline};
    std::vector<PxrAddress> owners;
    for (const Answer& answer : AskAll(ListedPeers(), question, most))
        owners.push_back(answer.responder);
    return owners;
}

// ---- Answering ----

void AnswerNameQuery(SecureStream& stream, const Opening& opening) {
    auto& registry = Shared<Registry>();
    std::unique_lock held(registry.monitor);
    const bool owned = registry.names.contains(opening.name);
    held.unlock();
    Reply(stream, owned ? PXR_OK : PXR_NAME_NOT_FOUND);
}

void AnswerRequest(SecureStream& stream, const Opening& opening) {
    auto& registry = Shared<Registry>();
    std::unique_lock held(registry.monitor);
    const PxrRpcHandler handler = registry.serving[opening.service];
    held.unlock();

    Packet packet;
    if (!Reply(stream, handler ? PXR_OK : PXR_REFUSED) || !ReadPacket(stream, packet) ||
        packet.size() <= sizeof(PxrRpcHeader) || packet[sizeof(PxrRpcHeader)] != opening.service) {
        return;
    }
    PxrRpcBlock request{
        .service = opening.service, .length = static_cast<uint16_t>(packet.size()), .packet = packet.data()};
    handler(&request);

    stream.SetDeadline(HandshakeDeadline());  // afresh: the handler may have taken its time
    if (request.length > 0 && request.length <= packet.size())
        WritePacket(stream, Bytes(packet).first(request.length));
}

}  // namespace rurov

using namespace rurov;

uint8_t PXR_CALL PxrRpcSubmit(PxrRpcBlock* block) try {
    block->count = 0;
    switch (block->command) {
    case PXR_RPC_CALL: return Call(*block);
    case PXR_RPC_FIND_NAME: return FindName(*block);
    default: return ChangeRegistry(*block);
    }
} catch (const std::bad_alloc&) {
    return PXR_NO_RESOURCES;
}

void PXR_CALL PxrRpcEnd() {
    auto& registry = Shared<Registry>();
    const std::scoped_lock held(registry.monitor);
    registry.serving = registry.registered;
}

uint16_t PXR_CALL PxrRpcResolve(const PxrAddress* address) {
    return IsDiallable(*address) ? 0 : PXR_RPC_NOT_FOUND;
}

uint16_t PXR_CALL PxrNameServiceFlags() {
    return PxrProfileSwitch(kTransportSection, "NameService", true) ? PXR_NAME_SERVICE_ENABLED : 0;
}
