#include "securityserver/service/request_service.h"

#include "common/basics/fixed_text.h"
#include "securityserver/base/trace.h"
#include "securityserver/crypto/rsa_key.h"
#include "securityserver/protocol/group_id.h"

namespace qov {
namespace {

constexpr size_t kLongestStopMessage = 255;

void TraceOlderHostRefused(const char* requestLine) {
    KvrTrace(KvrLevel::Request, "%s", requestLine);
    KvrTrace(KvrLevel::Error, "Received KVR_CMD_LOGIN_LIST, did not answer.");
}

void TraceWrongGroup(const char* commandName) {
    KvrTrace(KvrLevel::Request, "Query for KVR list, wrong GroupID.");
    KvrTrace(KvrLevel::Error, "Received %s, did not answer wrong GroupID.", commandName);
}

bool Succeeded(RsaResult result, const char* step) {
    if (result != kRsaOk)
        KvrTrace(KvrLevel::Critical, "Query for KVR list: %s() failed with error: %s", step,
                 RSACryptoErrorText(result).c_str());
    return result == kRsaOk;
}

}  // namespace

RequestService::RequestService(ServiceConfig config, ConnectionTable& table, const AccountApi& accounts,
                               SecurId& securId, const HostCallback& host, ServiceEnvironment& environment)
    : config_(std::move(config)),
      table_(table),
      accounts_(accounts),
      host_(host),
      environment_(environment),
      authority_(accounts, securId, host, environment) {}

size_t RequestService::Process(RequestService* service, std::span<uint8_t> packet) {
    if (packet.size() < sizeof(KvrRpcPacket))
        return 0;
    auto head = ReadRecord<KvrRpcPacket>(packet);
    const Request request = {packet.subspan(sizeof head), head.extended != 0};

    Reply reply;
    if (head.version != QOV_VERSION) {
        KvrTrace(KvrLevel::Error, "Received Packet with invalid version number : 0x%x.", head.version);
        head.version = QOV_VERSION;
        reply = {KVR_ERR_INVALID_VERSION, request.payload.size()};
    } else if (service) {
        KvrTrace(KvrLevel::Detail, "Command received : 0x%x.", head.command);
        reply = service->Dispatch(head.command, request);
    }

    head.returnCode = reply.code;
    const size_t length = sizeof head + reply.payloadSize.value_or(request.payload.size());
    WriteHead(packet.first(length), head);
    return reply.payloadSize ? length : 0;
}

RequestService::Reply RequestService::Dispatch(uint16_t command, const Request& request) {
    const struct {
        KvrCommand command;
        size_t leastPayload;  // the longer of request and answer
        Reply (RequestService::*handler)(const Request&);
    } commands[] = {
        {KVR_CMD_STATE, sizeof(KvrAddress), &RequestService::OnState},
        {KVR_CMD_KILL, sizeof(KvrAddress), &RequestService::OnKill},
        {KVR_CMD_LOGIN_LIST, sizeof(KvrLoginList), &RequestService::OnLoginList},
        {KVR_CMD_LOGIN_RIGHTS, AnswerSize<KvrRightsAnswer>(request.extended), &RequestService::OnRights},
        {KVR_CMD_LOGIN_LOG, sizeof(KvrLogRecord), &RequestService::OnLog},
        {KVR_CMD_LOGIN_RIGHTS_SC, AnswerSize<KvrSmartCardAnswer>(request.extended), &RequestService::OnSmartCardRights},
        {KVR_CMD_LIST_ALL, sizeof(KvrLoginListRecord), &RequestService::OnListAll},
        {KVR_CMD_LOGIN_LIST_PKI, sizeof(KvrLoginList) + sizeof(uint16_t), &RequestService::OnLoginListPki},
        {KVR_CMD_WINNT_CHECK, sizeof(KvrWinNTCheckParam), &RequestService::OnCredentialCheck},
        {KVR_GET_MORE_DATA_CMD, sizeof(KvrMoreDataArea), &RequestService::OnMoreData},
    };
    for (const auto& row : commands) {
        if (row.command == command && request.payload.size() >= row.leastPayload)
            return (this->*row.handler)(request);
    }
    return {};
}

RequestService::Reply RequestService::OnState(const Request& request) {
    auto peer = ReadRecord<KvrAddress>(request.payload);
    Terminate(peer.name);
    uint32_t code = KvrCompareGroupId(config_.group, peer.group);
    if (code == KVR_ERR_WRONG_GROUPID) {
        TraceWrongGroup("KVR_CMD_STATE");
        return {code};
    }
    // A server hears its own broadcast when its profile lists it among the peers.
    if (EqualsIgnoringCase(peer.name, table_.Own().name))
        return {};

    const auto stored = table_.Store(peer, environment_.Now());
    if (!stored) {
        KvrTrace(KvrLevel::Error,
                 "Unable to allocate entry in connection table, not responding to this KVR_CMD_STATE.");
        return {};
    }
    if (peer.state == KVR_STATE_BROWSING && !stored->listed) {
        KvrTraceAddress(KvrLevel::Info, "Not allowed to run, does not exist in our list :", peer);
        code = KVR_ERR_NOT_LISTED;
    }
    if (stored->runningChanged) {
        table_.RaiseListVersion();
        KvrTrace(KvrLevel::Info, "KVR list vesion updated.");
        accounts_.AmState(&peer);
    }
    // Under the group's key, as the broadcast came, so that the sender can check the answer in the same way.
    KvrAddress own = table_.Own();
    own.group = config_.group;
    WriteRecord(request.payload, own);
    environment_.EntryChanged(stored->index);
    return {code, request.payload.size()};
}

RequestService::Reply RequestService::OnKill(const Request& request) {
    const auto peer = ReadRecord<KvrAddress>(request.payload);
    KvrTraceAddress(KvrLevel::Error, "Received KVR_CMD_KILL from :", peer);
    if (KvrCompareGroupId(config_.group, peer.group) == KVR_ERR_WRONG_GROUPID)
        return {KVR_ERR_WRONG_GROUPID};

    if (const auto stored = table_.Store(peer, environment_.Now()))
        environment_.EntryChanged(stored->index);
    const std::string_view message = FieldText(AsText(request.payload.subspan(sizeof peer)));
    table_.SetStopCause({std::string(FieldText(peer.name)), std::string(message.substr(0, kLongestStopMessage))});
    environment_.Kill();
    return {0, request.payload.size()};
}

RequestService::Reply RequestService::OnLoginList(const Request& request) {
    if (!config_.allowOlderHost) {
        TraceOlderHostRefused("Query for KVR list, old hosts not allowed");
        return {};
    }
    const uint32_t comparison = KvrCompareGroupId(table_.Own().group, ReadRecord<KvrGroupId>(request.payload));
    return AnswerList(request.payload, comparison, "KVR_CMD_LOGIN_LIST");
}

RequestService::Reply RequestService::OnListAll(const Request&) {
    if (!config_.allowOlderHost) {
        TraceOlderHostRefused("KVR_CMD_LIST_ALL command received, old hosts not allowed");
        return {};
    }
    return {0, sizeof(KvrLoginListRecord)};
}

RequestService::Reply RequestService::OnLoginListPki(const Request& request) {
    const uint32_t comparison = KvrCompareGroupId(config_.group, ReadRecord<KvrGroupId>(request.payload));
    if (comparison == 0) {
        if (const uint32_t error = AnswerChallenge(request.payload.subspan(sizeof(KvrLoginList))))
            return {error};
    }
    return AnswerList(request.payload, comparison, "KVR_CMD_LOGIN_LIST_PKI");
}

RequestService::Reply RequestService::AnswerList(Payload payload, uint32_t comparison, const char* commandName) const {
    if (comparison == KVR_ERR_WRONG_GROUPID) {
        TraceWrongGroup(commandName);
        return {comparison};
    }
    if (comparison == KVR_ERR_WRONG_PREFIX) {
        KvrTrace(KvrLevel::Request, "Query for KVR list, wrong prefix.");
        KvrTrace(KvrLevel::Error, "Received %s, wrong prefix.", commandName);
    } else {
        KvrTrace(KvrLevel::Request, "Query for KVR list, Sending KVR list.");
        WriteRecord(payload, table_.KvrBuildLoginList());
    }
    return {comparison, payload.size()};
}

uint32_t RequestService::AnswerChallenge(Payload field) const {
    ByteReader reader(field);
    const ByteView challenge = reader.take(reader.read<uint16_t>());
    if (!reader.ok())
        return KVR_ERR_NOT_HANDLED;

    RsaKey key;
    std::vector<uint8_t> plain, proof;
    if (!Succeeded(key.SetPrivateKeyFromBuffer(config_.privateKey, config_.passPhrase), "SetPrivateKeyFromBuffer") ||
        !Succeeded(key.PrivateDecrypt(challenge, plain), "PrivateDecrypt") ||
        !Succeeded(key.PrivateEncrypt(plain, proof), "PrivateEncrypt"))
        return KVR_ERR_RSA_CRYPTO;

    ByteWriter writer(field);
    writer(static_cast<uint16_t>(proof.size()));
    writer.rest(proof);
    return writer.ok() ? 0 : KVR_ERR_NOT_HANDLED;
}

uint32_t RequestService::Extend(const KvrAnswerTexts& texts, KvrMoreData& extension) const {
    return host_.KvrPackMoreData(texts, extension) == HostCallback::Packed::TextMissing ? KVR_ERR_ANSWER_TEXT : 0;
}

RequestService::Reply RequestService::OnRights(const Request& request) {
    const auto param = config_.refuseRights ? std::nullopt : config_.codec.KvrLoginUnpack(request.payload);
    if (!param)
        return {};

    KvrLoginArea login{};
    login.param = *param;
    login.param.flags |= KVR_LF_TEXT1;
    KvrAnswerTexts texts{};
    uint32_t code = authority_.KvrGetRights(login, texts);
    const bool finished = param->securIdStep == 0 || login.result.securIdStatus == KVR_SECURID_AUTHENTICATED;
    if (code == 0 && request.extended && finished)
        code = Extend(texts, login.extension);

    login.result.listVersion = table_.ListVersion();
    const size_t size = AnswerSize<KvrRightsAnswer>(request.extended);
    WriteRecord(request.payload.first(size), KvrRightsAnswer{login.result, login.extension});
    return {code, size};
}

RequestService::Reply RequestService::OnSmartCardRights(const Request& request) {
    const auto card = config_.refuseRights ? std::nullopt : config_.codec.KvrLoginUnpackSC(request.payload);
    if (!card)
        return {};

    KvrLoginArea login{};
    login.param = card->param;
    KvrAnswerTexts texts{};
    const auto naming = config_.useOldSmartCardMethod ? CertificateNaming::SplitAtSign : CertificateNaming::LookUp;
    auto [code, checkError] = authority_.GetSmartCardRights(login, card->certificate, naming, texts);

    KvrSmartCardAnswer answer{};
    if (code == 0 && request.extended)
        code = Extend(texts, answer.extension);
    answer.result = login.result;
    answer.result.listVersion = table_.ListVersion();
    CopyTextCut(answer.gstDomain, FieldText(login.param.gstDomain));
    CopyTextCut(answer.gstName, FieldText(login.param.gstName));
    answer.checkError = checkError;

    const size_t size = AnswerSize<KvrSmartCardAnswer>(request.extended);
    WriteRecord(request.payload.first(size), answer);
    return {code, size};
}

RequestService::Reply RequestService::OnLog(const Request& request) {
    auto record = ReadRecord<KvrLogRecord>(request.payload);
    return {authority_.Log(record), 0};
}

RequestService::Reply RequestService::OnCredentialCheck(const Request& request) {
    auto check = config_.codec.KvrWinNTCheckUnpack(request.payload);
    if (!check)
        return {};

    const auto verdict = host_.CheckCredentials(*check);
    if (!verdict)
        KvrTrace(KvrLevel::Error, "WinNTCheckPost not available");
    const uint32_t code = verdict.value_or(KVR_ERR_WINNT_CHECK);
    if (code == 0) {
        check->listVersion = table_.ListVersion();
        CopyTextCut(check->serverName, FieldText(table_.Own().name));
        WriteRecord(request.payload, *check);
    }
    KvrTrace(KvrLevel::Detail, "WinNTCheckPost: step: %d, retcode: 0x%x", check->anyServer ? 1 : 2, code);
    return {code, sizeof *check};
}

RequestService::Reply RequestService::OnMoreData(const Request& request) {
    auto area = ReadRecord<KvrMoreDataArea>(request.payload);
    host_.KvrGetMoreData(area);
    WriteRecord(request.payload, area);
    return {0, request.payload.size()};
}

}  // namespace qov
