#include "securityserver/client/challenge.h"

#include "securityserver/base/trace.h"

namespace qov {
namespace {

bool Succeeded(RsaResult result, const char* caller, const char* step) {
    if (result != kRsaOk)
        KvrTrace(KvrLevel::Critical, "%s: %s() failed with error: %s", caller, step,
                 RSACryptoErrorText(result).c_str());
    return result == kRsaOk;
}

}  // namespace

std::optional<Challenge> Challenge::Make(const ClientConfig& config, size_t packetLength, const char* caller) {
    Challenge challenge;
    std::vector<uint8_t> enciphered;
    if (!Succeeded(GenerateRandomBuffer(challenge.secret_), "KvrLoginRPCList", "GenerateRandomBuffer") ||
        !Succeeded(challenge.key_.SetPublicKeyFromBuffer(config.publicKey), caller, "SetPublicKeyFromBuffer") ||
        !Succeeded(challenge.key_.PublicEncrypt(challenge.secret_, enciphered), caller, "PublicEncrypt"))
        return {};

    std::vector<uint8_t> payload(packetLength - sizeof(KvrRpcPacket));
    ByteWriter writer(payload);
    writer.rest(BytesOf(config.group));
    writer.padding(sizeof(KvrLoginList) - sizeof config.group);
    writer(static_cast<uint16_t>(enciphered.size()));
    writer.rest(enciphered);
    if (!writer.ok())
        return {};
    challenge.request_ = KvrMakeRequest(KVR_CMD_LOGIN_LIST_PKI, payload);
    return challenge;
}

std::optional<KvrLoginList> Challenge::Verify(const KvrAnswer& answer, const std::string& serverName) const {
    ByteReader reader(answer.payload);
    auto list = ReadRecord<KvrLoginList>(reader.take(sizeof(KvrLoginList)));
    const ByteView proof = reader.take(reader.read<uint16_t>());
    if (answer.code != 0 || !reader.ok())
        return {};

    std::vector<uint8_t> deciphered;
    const RsaResult result = key_.PublicDecrypt(proof, deciphered);
    if (serverName.empty())
        Succeeded(result, "KvrLoginRPCList", "PublicDecrypt");
    else if (result != kRsaOk)
        KvrTrace(KvrLevel::Critical, "KvrLoginRPCList - PublicDecrypt() with server:%s failed with error: %s",
                 serverName.c_str(), RSACryptoErrorText(result).c_str());
    if (result != kRsaOk || deciphered != secret_)
        return {};

    for (KvrLoginListRecord& record : list.servers)
        Terminate(record.name);
    return list;
}

}  // namespace qov
