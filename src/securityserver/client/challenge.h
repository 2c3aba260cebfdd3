// The question by which a client tells a server of its group from an impostor: random bytes, enciphered with the
// group's public key, which only the private key can turn into the answer.
#pragma once

#include "securityserver/client/session.h"
#include "securityserver/crypto/rsa_key.h"

namespace qov {

class Challenge {
public:
    // Nothing when the client's key is of no use. `caller` is named in the trace.
    static std::optional<Challenge> Make(const ClientConfig& config, size_t packetLength, const char* caller);

    ByteView Request() const { return request_; }

    // The server's list, when the answer proves that it has the key.
    std::optional<KvrLoginList> Verify(const KvrAnswer& answer, const std::string& serverName = {}) const;

private:
    RsaKey key_;
    std::vector<uint8_t> secret_;
    std::vector<uint8_t> request_;
};

}  // namespace qov
