// The security server's use of the transport library's request service, name service and digest.
#pragma once

#include <rurov_rpc.h>

#include <optional>
#include <vector>

#include "securityserver/protocol/packet.h"

namespace qov {

struct KvrAnswer {
    uint32_t code = 0;
    PxrAddress responder{};
    std::vector<uint8_t> payload;
};

struct KvrPatience {
    uint16_t ticks;
    uint8_t retries;
};

struct KvrAnswers {
    uint8_t status = PXR_OK;
    std::vector<KvrAnswer> list;
};

// Who is handed the requests that reach this process. It returns the answer's length.
using KvrReceiver = size_t (*)(std::span<uint8_t> packet);
void KvrRpcSetReceiver(KvrReceiver receiver);

// Does its work once in a process. 0 or KVR_ERR_COMMUNICATION.
[[nodiscard]] uint32_t KvrRpcRegister();

// To one server or, without a destination, to all peers.
KvrAnswers KvrRpcSend(ByteView request, std::optional<PxrAddress> destination, size_t expected, KvrPatience patience);

// Nothing unless the packet is an answer to that request.
std::optional<KvrAnswer> KvrReadAnswer(ByteView request, ByteView packet);

// The servers of a group own its id as their name.
bool KvrAddName(const KvrGroupId& group);
void KvrDeleteName(const KvrGroupId& group);
std::vector<PxrAddress> KvrFindName(const KvrGroupId& group, size_t expected, KvrPatience patience);

// The same for every text of the same public key; nothing when the text holds no key.
std::optional<KvrGroupId> KvrGroupIdOfKey(std::string_view publicKey, uint8_t prefix);

}  // namespace qov
