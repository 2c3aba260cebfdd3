#include "securityserver/transport/rpc.h"

#include <atomic>

#include "common/basics/guarded.h"
#include "common/basics/sync.h"
#include "securityserver/crypto/pem_text.h"
#include "securityserver/protocol/group_id.h"

namespace qov {
namespace {

static_assert(sizeof(PxrRpcHeader) == sizeof(KvrRpcPacket::transport) && offsetof(PxrRpcHeader, length) == 3);
static_assert(sizeof(KvrGroupId) == PXR_RPC_NAME_SIZE && PXR_DIGEST_SIZE <= sizeof(KvrGroupId::bytes));

std::atomic<KvrReceiver> currentReceiver;

void PXR_CALL OnRequest(PxrRpcBlock* request) {
    const KvrReceiver receiver = currentReceiver;
    const std::span packet(request->packet, request->length);
    request->length = static_cast<uint16_t>(receiver ? Guarded(0, [&] { return receiver(packet); }) : 0);
}

PxrRpcBlock QuestionBlock(PxrRpcCommand command, size_t expected, KvrPatience patience) {
    return {.command = static_cast<uint8_t>(command),
            .retries = patience.retries,
            .timeout = patience.ticks,
            .expected = static_cast<uint16_t>(std::min<size_t>(expected, UINT16_MAX))};
}

bool SubmitWithName(PxrRpcBlock& block, const KvrGroupId& group) {
    WriteRecord(block.name, group);
    return PxrRpcSubmit(&block) == PXR_OK;
}

}  // namespace

void KvrRpcSetReceiver(KvrReceiver receiver) {
    currentReceiver = receiver;
}

uint32_t KvrRpcRegister() {
    static Mutex mutex;
    static bool registered = false;

    const std::scoped_lock lock(mutex);
    if (!registered) {
        PxrRpcBlock block = {.command = PXR_RPC_REGISTER, .service = kKvrService, .handler = OnRequest};
        if (PxrRpcSubmit(&block) != PXR_OK)
            return KVR_ERR_COMMUNICATION;
        PxrRpcEnd();
        registered = true;
    }
    return 0;
}

KvrAnswers KvrRpcSend(ByteView request, std::optional<PxrAddress> destination, size_t expected, KvrPatience patience) {
    // A request for one server may hold credentials, so it never falls back to a broadcast.
    if (destination && PxrRpcResolve(&*destination) != 0)
        return {};

    PxrRpcBlock block = QuestionBlock(PXR_RPC_CALL, expected, patience);
    std::vector<uint8_t> buffer(request.begin(), request.end());
    buffer.resize(request.size() * (1 + block.expected));
    auto header = ReadRecord<PxrRpcHeader>(buffer);
    header.destination = destination.value_or(PxrAddress{});
    WriteRecord(buffer, header);
    block.packet = buffer.data();
    block.length = static_cast<uint16_t>(request.size());

    KvrAnswers answers = {.status = PxrRpcSubmit(&block)};
    const size_t count = answers.status == PXR_OK ? std::min(block.count, block.expected) : 0;
    for (size_t i = 1; i <= count; ++i) {
        const ByteView slot = ByteView(buffer).subspan(i * request.size(), request.size());
        header = ReadRecord<PxrRpcHeader>(slot);
        if (auto answer = KvrReadAnswer(request, slot.first(std::min(slot.size(), sizeof header + header.length)))) {
            answer->responder = header.responder;
            answers.list.push_back(std::move(*answer));
        }
    }
    return answers;
}

std::optional<KvrAnswer> KvrReadAnswer(ByteView request, ByteView packet) {
    const auto head = ReadRecord<KvrRpcPacket>(packet);
    if (packet.size() < sizeof head || head.command != ReadRecord<KvrRpcPacket>(request).command)
        return {};
    return KvrAnswer{.code = head.returnCode, .payload = {packet.begin() + sizeof head, packet.end()}};
}

bool KvrAddName(const KvrGroupId& group) {
    PxrRpcBlock block = {.command = PXR_RPC_ADD_NAME};
    return SubmitWithName(block, group);
}

void KvrDeleteName(const KvrGroupId& group) {
    PxrRpcBlock block = {.command = PXR_RPC_DELETE_NAME};
    SubmitWithName(block, group);
}

std::vector<PxrAddress> KvrFindName(const KvrGroupId& group, size_t expected, KvrPatience patience) {
    PxrRpcBlock block = QuestionBlock(PXR_RPC_FIND_NAME, expected, patience);
    std::vector<PxrAddress> owners(block.expected);
    block.owners = owners.data();
    owners.resize(SubmitWithName(block, group) ? std::min(block.count, block.expected) : 0);
    return owners;
}

std::optional<KvrGroupId> KvrGroupIdOfKey(std::string_view publicKey, uint8_t prefix) {
    const auto body = RSACryptoPemBody(publicKey);
    if (!body)
        return {};
    KvrGroupId group = {kGroupIdTag, prefix, {}};
    PxrDigest(body->c_str(), static_cast<uint16_t>(body->size()), group.bytes);
    return group;
}

}  // namespace qov
