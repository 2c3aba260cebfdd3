// Answers the requests of clients and peers, in the browsing and running states.
#pragma once

#include "securityserver/protocol/packed_block.h"
#include "securityserver/service/authority.h"
#include "securityserver/service/connection_table.h"

namespace qov {

struct ServiceConfig {
    KvrGroupId group{};
    std::string privateKey;
    std::string passPhrase;
    KvrBlockCodec codec;
    bool refuseRights = false;
    bool allowOlderHost = false;
    bool useOldSmartCardMethod = false;
};

class RequestService {
public:
    RequestService(ServiceConfig config, ConnectionTable& table, const AccountApi& accounts, SecurId& securId,
                   const HostCallback& host, ServiceEnvironment& environment);

    const KvrGroupId& Group() const { return config_.group; }
    Authority& GetAuthority() { return authority_; }

    // Writes the answer over the packet and returns its length. With no answer the length is 0, and the packet's
    // return code, if it is long enough to have one, says why. `service` is null while the server does not serve.
    static size_t Process(RequestService* service, std::span<uint8_t> packet);

private:
    using Payload = std::span<uint8_t>;

    struct Request {
        Payload payload;
        bool extended;
    };

    struct Reply {
        uint32_t code = KVR_ERR_NOT_HANDLED;
        std::optional<size_t> payloadSize = {};  // none: no answer
    };

    Reply Dispatch(uint16_t command, const Request& request);

    Reply OnState(const Request& request);
    Reply OnKill(const Request& request);
    Reply OnLoginList(const Request& request);
    Reply OnListAll(const Request& request);
    Reply OnLoginListPki(const Request& request);
    Reply OnRights(const Request& request);
    Reply OnSmartCardRights(const Request& request);
    Reply OnLog(const Request& request);
    Reply OnCredentialCheck(const Request& request);
    Reply OnMoreData(const Request& request);

    Reply AnswerList(Payload payload, uint32_t comparison, const char* commandName) const;
    uint32_t AnswerChallenge(Payload field) const;
    uint32_t Extend(const KvrAnswerTexts& texts, KvrMoreData& extension) const;

    const ServiceConfig config_;
    ConnectionTable& table_;
    const AccountApi& accounts_;
    const HostCallback& host_;
    ServiceEnvironment& environment_;
    Authority authority_;
};

}  // namespace qov
