#include "securityserver/client/discovery.h"

#include "common/basics/fixed_text.h"
#include "securityserver/base/trace.h"
#include "securityserver/client/challenge.h"
#include "securityserver/transport/settings.h"

namespace qov {
namespace {

// The lengths in which servers know these requests.
constexpr size_t kChallengePacket = 1036;
constexpr size_t kNameServiceChallengePacket = 11970;

constexpr size_t kNameOwnersAsked = 1;

bool NameServiceWanted() {
    if (!KvrSwitch("LoginUseTRV", true))
        return false;
    const bool enabled = PxrNameServiceFlags() & PXR_NAME_SERVICE_ENABLED;
    if (!enabled)
        KvrTrace(KvrLevel::Detail, "Not using Nameserver as nameserver is not enabled .");
    return enabled;
}

}  // namespace

uint32_t Discovery::KvrLoginGetList() {
    session_.DropStoppedServers();
    if (session_.state != LoginState::NoServerList && session_.state != LoginState::SpecificList)
        return 0;

    const uint32_t result = RefreshList();
    if (result == 0)
        ReachListedServers();
    session_.state = result == 0 ? LoginState::Ready : LoginState::Failed;
    KvrTrace(KvrLevel::Detail, "KvrLoginGetList return: 0x%x", result);
    return result;
}

uint32_t Discovery::RefreshList() {
    session_.current = 0;
    if (session_.state == LoginState::SpecificList && !session_.usesNameService) {
        KvrTrace(KvrLevel::Detail, "KvrLoginGetList - Kvr state = KVR_STATE_LOGIN_SPECIFIC_LIST");
        if (const uint32_t result = KvrLoginRPCList(1); result != KVR_ERR_NO_ANSWER)
            return result;
    }
    return FindServers();
}

uint32_t Discovery::FindServers() {
    // A tunnel leads only to the servers that its connection manager lists.
    session_.usesNameService = session_.mode == KVR_MODE_TRANSPORT && NameServiceWanted() && KvrLoginTRVList() == 0;
    if (session_.usesNameService)
        return 0;
    KvrTrace(KvrLevel::Detail, "KvrLoginGetList - Kvr state = KVR_STATE_LOGIN_NO_SERVER_LIST");
    return KvrLoginRPCList(1);
}

// One server has named the others; each has yet to show its address and pass the challenge itself.
void Discovery::ReachListedServers() {
    for (const KvrServerSlot& slot : session_.slots) {
        if (slot.Usable())
            KvrTrace(KvrLevel::Detail, "KvrLoginGetList - Server : %s was found ok", slot.record.name);
    }
    if (const size_t count = session_.CountUsable(); count > 1) {
        KvrTrace(KvrLevel::Detail, "KvrLoginGetList - Count > 1");
        KvrLoginRPCList(count);
    }
    for (KvrServerSlot& slot : session_.slots) {
        if (slot.Usable() && !slot.proven) {
            KvrTrace(KvrLevel::Info, "Server : %s, did not answer.", slot.record.name);
            slot.status = KvrServerSlot::kUnused;
        }
    }
}

uint32_t Discovery::KvrLoginRPCList(size_t expected) {
    KvrTrace(KvrLevel::Detail, "KvrLoginRPCList begin, Answer count: %d", static_cast<int>(expected));
    uint32_t result = KVR_ERR_INVALID_STATE;
    if (session_.Tunnelled()) {
        result = ValidateManagersList();
    } else if (session_.mode == KVR_MODE_TRANSPORT) {
        KvrTrace(KvrLevel::Detail, "KvrLoginRPCList - Obtaining the list from broadcast");
        result = KvrPKIValidateRPC(expected, expected == 1 ? Store::WholeList : Store::Addresses);
    }
    KvrTrace(KvrLevel::Detail, "KvrLoginRPCList end Retcode : 0x%x.", result);
    return result;
}

uint32_t Discovery::ValidateManagersList() {
    const auto list = session_.tunnel.GetList(session_.handle);
    if (!list)
        return KVR_ERR_NO_ANSWER;
    KvrTrace(KvrLevel::Detail, "KvrLoginRPCList - Using the list retrieved from CM");
    const size_t count = KvrParseServerList(*list);
    KvrTrace(KvrLevel::Detail, "KvrLoginRPCList - CM returned list: %s,  count: %d", list->c_str(),
             static_cast<int>(count));

    for (size_t index = 0; index < count; ++index) {
        KvrServerSlot& slot = session_.slots[index];
        if (ValidateThroughTunnel(slot)) {
            KvrTrace(KvrLevel::Detail, "KvrLoginRPCList - Server %s was validated succesfully", slot.record.name);
            session_.current = index;
            return 0;
        }
        KvrTrace(KvrLevel::Critical, "KvrLoginRPCList - Error when trying to validate server: %s", slot.record.name);
        slot.status = KVR_ERR_NO_ANSWER;
    }
    return KVR_ERR_NO_ANSWER;
}

size_t Discovery::KvrParseServerList(std::string_view list) {
    session_.slots = {};
    size_t count = 0;
    while (!list.empty() && count < session_.slots.size()) {
        const std::string_view name = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(name.size() + 1, list.size()));

        KvrServerSlot& slot = session_.slots[count++];
        slot.status = KVR_ERR_NOT_VALIDATED;
        CopyTextCut(slot.record.name, name);
        slot.tunnelName = slot.Name();
    }
    return count;
}

bool Discovery::ValidateThroughTunnel(KvrServerSlot& slot) {
    const auto challenge = Challenge::Make(config_, kChallengePacket, "KvrPKIValidateRPC");
    if (!challenge)
        return false;
    const char* const name = slot.tunnelName.c_str();
    KvrTrace(KvrLevel::Detail, "KvrPKIValidateRPC - Validating server name:%s", name);
    const auto answer = session_.KvrRpcRequest(config_, slot, challenge->Request(), config_.loginTimeout);
    KvrTrace(KvrLevel::Detail, "Y2CbRpcActCount : %i", answer.has_value());

    slot.status = KVR_ERR_NO_ANSWER;
    if (!answer) {
        KvrTrace(KvrLevel::Info, "KvrLoginRPCList - Server:%s did not answer", name);
    } else if (answer->code != 0) {
        KvrTrace(KvrLevel::Info, "KvrLoginRPCList - Server:%s returned error:0x%x", name, answer->code);
        slot.status = answer->code;
    } else if (const auto list = challenge->Verify(*answer, slot.tunnelName)) {
        slot.record = list->servers[0];
        slot.status = 0;
        slot.proven = true;
        return true;
    }
    session_.tunnel.KvrFarlinkClose();
    return false;
}

uint32_t Discovery::KvrPKIValidateRPC(size_t expected, Store store) {
    const auto challenge = Challenge::Make(config_, kChallengePacket, "KvrPKIValidateRPC");
    if (!challenge)
        return KVR_ERR_RSA_CRYPTO;
    const auto answers = KvrRpcSend(challenge->Request(), {}, expected, Patience()).list;
    KvrTrace(KvrLevel::Detail, "Y2CbRpcActCount : %i", static_cast<int>(answers.size()));

    size_t valid = 0;
    for (const KvrAnswer& answer : answers) {
        if (const auto list = challenge->Verify(answer))
            KvrStoreLoginList(*list, answer.responder, valid++ == 0 ? store : Store::Addresses);
    }
    // Wrong answers come fastest. When they have taken the place of right ones, ask again with room for all.
    if (valid < answers.size() && answers.size() == expected && expected < kKvrListedServers)
        return KvrPKIValidateRPC(kKvrListedServers, store);
    return valid > 0 ? 0 : KVR_ERR_NO_ANSWER;
}

void Discovery::KvrStoreLoginList(const KvrLoginList& list, const PxrAddress& responder, Store store) {
    if (store == Store::WholeList) {
        for (size_t index = 0; index < session_.slots.size(); ++index) {
            const KvrLoginListRecord& record = list.servers[index];
            session_.slots[index] = {.status = record.name[0] != '\0' ? 0 : KvrServerSlot::kUnused, .record = record};
        }
    }
    // A server names itself first.
    if (KvrServerSlot* const slot = session_.KvrSlotFindByName(list.servers[0].name)) {
        slot->address = responder;
        slot->proven = true;
    }
}

uint32_t Discovery::KvrLoginTRVList() {
    session_.slots = {};
    KvrTrace(KvrLevel::Detail, "KvrLoginTRVList begin.");
    const auto owners = KvrFindName(config_.group, kNameOwnersAsked, Patience());
    KvrTrace(KvrLevel::Detail, "Find Name Y2CbRpcActCount : %i", static_cast<int>(owners.size()));

    size_t count = 0;
    for (const PxrAddress& owner : owners) {
        const auto challenge = Challenge::Make(config_, kNameServiceChallengePacket, "KvrLoginRPCList");
        if (!challenge)
            return KVR_ERR_RSA_CRYPTO;
        const auto answer =
            session_.KvrRpcRequest(config_, {.address = owner}, challenge->Request(), config_.loginTimeout);
        KvrTrace(KvrLevel::Detail, "Y2CbRpcActCount : %i", answer.has_value());
        if (const auto list = answer ? challenge->Verify(*answer) : std::nullopt)
            session_.slots[count++] = {.status = 0, .proven = true, .address = owner, .record = list->servers[0]};
    }
    const uint32_t result = count > 0 ? 0 : KVR_ERR_SERVER_NOT_AVAILABLE;
    KvrTrace(KvrLevel::Detail, "KvrLoginTRVList end Retcode : 0x%x.", result);
    return result;
}

bool Discovery::KvrSlotNextGood(uint8_t leastLevel) {
    for (size_t step = 0; step < session_.slots.size(); ++step) {
        const size_t index = (session_.current + step) % session_.slots.size();
        KvrServerSlot& slot = session_.slots[index];
        if (session_.Tunnelled() && slot.status == KVR_ERR_NOT_VALIDATED)
            ValidateThroughTunnel(slot);
        if (slot.Usable() && slot.record.protocolLevel >= leastLevel) {
            session_.current = index;
            return true;
        }
    }
    return false;
}

}  // namespace qov
