// A running request service with nothing around it, and an account library that records what it is asked.
#pragma once

#include "common/basics/fixed_text.h"
#include "securityserver/crypto/rsa_key.h"
#include "securityserver/service/request_service.h"

namespace qov::test {

struct KeyPair {
    std::string publicKey;
    std::string privateKey;
};

inline KeyPair MakeKeyPair(std::string_view passPhrase = "Qbzt") {
    RsaKey key;
    KeyPair pair;
    if (key.RSACryptoGenerateKey() != kRsaOk || key.RSACryptoPublicKeyPem(pair.publicKey) != kRsaOk ||
        key.RSACryptoPrivateKeyPem(pair.privateKey, passPhrase) != kRsaOk)
        std::abort();
    return pair;
}

inline const KeyPair& GroupKeys() {
    static const KeyPair keys = MakeKeyPair();
    return keys;
}

inline KvrAddress PeerRecord(std::string_view name, KvrState state, const KvrGroupId& group = {}) {
    KvrAddress peer = {.state = static_cast<uint16_t>(state), .group = group};
    CopyTextCut(peer.name, name);
    return peer;
}

class BareService final : ServiceEnvironment {
public:
    explicit BareService(ServiceConfig config = {})
        : service_(std::move(config), table, kAccounts, securId_, host, *this) {
        queries.clear();
        table.KvrServerAllocTable(10);
        table.KvrResetTable("SELF", Now());
        table.ChangeOwn([](KvrAddress& own) { own.state = KVR_STATE_RUNNING; });
    }

    struct Outcome {
        size_t length;
        uint32_t code;
        std::vector<uint8_t> payload;
    };

    Outcome Process(std::vector<uint8_t> packet) {
        const size_t length = RequestService::Process(&service_, packet);
        const size_t head = std::min(length, sizeof(KvrRpcPacket));
        return {length, ReadRecord<KvrRpcPacket>(packet).returnCode, {packet.data() + head, packet.data() + length}};
    }

    Outcome Ask(KvrCommand command, ByteView payload) { return Process(KvrMakeRequest(command, payload)); }

    static inline std::vector<KvrLoginParam> queries;
    ConnectionTable table;
    HostCallback host;
    bool killed = false;

private:
    uint64_t Now() const override { return 1; }
    uint32_t Ticks() const override { return 1; }
    void StampDateAndTime(KvrLogRecord&) const override {}
    void EntryChanged(uint16_t) override {}
    void Kill() override { killed = true; }

    // Grants everything. A certificate is its owner's name, and that name is account@domain.
    static uint32_t QOV_CALL Query(KvrLoginArea* login, KvrAnswerTexts* texts) {
        queries.push_back(login->param);
        *texts = {login->param.hstLogName, login->param.hstCompName};
        return 0;
    }
    static uint32_t QOV_CALL Verify(const uint8_t* certificate, uint32_t, char* name, uint32_t size, uint32_t*) {
        std::copy_n(certificate, size, name);
        return 0;
    }
    template <bool kDomain>
    static uint32_t QOV_CALL Find(const char* upn, char* part) {
        const std::string_view name = upn;
        const size_t at = name.find('@');
        if (at == name.npos)
            return 0;
        CopyTextCut({part, KVR_TEXT_SIZE}, kDomain ? name.substr(at + 1) : name.substr(0, at));
        return 1;
    }
    template <class... Arguments>
    static uint32_t QOV_CALL Nothing(Arguments...) {
        return 0;
    }
    static inline const AccountApi kAccounts = {Nothing, Nothing, Query,   Nothing,     Nothing,   Nothing,
                                                Nothing, Verify,  Nothing, Find<false>, Find<true>};

    SecurId securId_{nullptr, {}};
    RequestService service_;
};

// The payload of a list request with that challenge.
inline std::vector<uint8_t> ChallengePayload(ByteView enciphered, const KvrGroupId& group = {}) {
    std::vector<uint8_t> payload(994);
    WriteRecord(payload, group);
    WriteRecord(std::span(payload).subspan(480), static_cast<uint16_t>(enciphered.size()));
    std::ranges::copy(enciphered, payload.begin() + 482);
    return payload;
}

}  // namespace qov::test
