// Filling a session's slots with servers that have passed the challenge, and choosing among them. Servers come from
// the connection manager's list, from the name service or from a broadcast.
#pragma once

#include "securityserver/client/session.h"

namespace qov {

class Discovery {
public:
    Discovery(KvrSessionRecord& session, const ClientConfig& config) : session_(session), config_(config) {}

    // Does nothing while the session's list is up to date.
    [[nodiscard]] uint32_t KvrLoginGetList();

    // Moves the current slot on, round the table, to a usable server of at least that protocol level.
    [[nodiscard]] bool KvrSlotNextGood(uint8_t leastLevel);

private:
    uint32_t RefreshList();
    uint32_t FindServers();
    void ReachListedServers();

    uint32_t KvrLoginRPCList(size_t expected);
    uint32_t ValidateManagersList();
    size_t KvrParseServerList(std::string_view list);
    bool ValidateThroughTunnel(KvrServerSlot& slot);

    enum class Store { WholeList, Addresses };
    uint32_t KvrPKIValidateRPC(size_t expected, Store store);
    void KvrStoreLoginList(const KvrLoginList& list, const PxrAddress& responder, Store store);

    uint32_t KvrLoginTRVList();

    KvrPatience Patience() const { return {config_.loginTimeout, config_.requestRetries}; }

    KvrSessionRecord& session_;
    const ClientConfig& config_;
};

}  // namespace qov
