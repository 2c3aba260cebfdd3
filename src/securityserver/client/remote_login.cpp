#include "securityserver/client/remote_login.h"

#include "common/basics/fixed_text.h"
#include "securityserver/base/trace.h"
#include "securityserver/client/securid_steps.h"

namespace qov {
namespace {

// Runs one request between the two trace lines that frame it.
template <class Body>
uint32_t Traced(const char* name, Body body) {
    KvrTrace(KvrLevel::Detail, "%s begin", name);
    const uint32_t code = body();
    KvrTrace(KvrLevel::Detail, "%s end Retcode : 0x%x.", name, code);
    return code;
}

// A block that does not pack into its request.
constexpr uint32_t kDoesNotFit = KVR_ERR_MEMORY;

// The application reads these fields by their terminator and their length.
KvrLoginResult Bounded(KvrLoginResult result) {
    Terminate(result.systemPin);
    return result;
}

KvrMoreData Bounded(KvrMoreData data) {
    data.pieceLength = std::min<uint32_t>(+data.pieceLength, sizeof data.piece);
    return data;
}

}  // namespace

uint32_t RemoteLogin::Begin(KvrLoginInitBlock& init) {
    if (const uint32_t error = FindFirstServer())
        return error;
    init.flags = session_.Current().record.flags;
    return 0;
}

uint32_t RemoteLogin::FindFirstServer() {
    if (const uint32_t error = discovery_.KvrLoginGetList())
        return error;
    if (!session_.KvrSlotNextFree()) {
        session_.state = LoginState::NoServerList;
        return KVR_ERR_NO_ANSWER;
    }
    return 0;
}

uint32_t RemoteLogin::Rights(KvrLoginArea& login) {
    const Attempt attempt = [&] {
        return Traced("KvrLoginRPCRights", [&] {
            if (SecurIdStepOf(login.param.flags) != 0)
                return RunSecurIdStep(login, [&] { return KvrLoginRPCRights(login); });
            login.param.securIdStep = 0;
            return KvrLoginRPCRights(login);
        });
    };
    // Only the server that began a SecurID logon can finish it, so a new list waits until then.
    const bool stays = ContinuesSecurIdLogon(login.param.flags) && session_.Current().Usable();
    const uint32_t code = stays ? FailOver(LeastLevel(0), attempt) : KvrLoginCmdCheck(attempt);
    login.result.serverCount = static_cast<uint16_t>(session_.CountUsable());
    return code;
}

uint32_t RemoteLogin::SmartCardRights(KvrLoginParamSC& card) {
    const uint32_t code =
        KvrLoginCmdCheck([&] { return Traced("KvrLoginRPCRightsSC", [&] { return KvrLoginRPCRightsSC(card); }); });
    card.result.serverCount = static_cast<uint16_t>(session_.CountUsable());
    return code;
}

uint32_t RemoteLogin::Log(const KvrLogRecord& record) {
    return KvrLoginCmdCheck([&]() -> uint32_t {
        if (!(session_.Current().record.flags & KVR_FLAG_LOGGING))
            return KVR_ERR_INVALID_STATE;
        return Traced("KvrLoginRPCLog", [&] { return KvrLoginRPCLog(record); });
    });
}

uint32_t RemoteLogin::KvrWinNTCheckCredentials(KvrWinNTCheckParam& check) {
    const Attempt attempt = [&] {
        KvrTrace(KvrLevel::Detail, "KvrRPCWinNTCheckCredentials begin, step: %d", check.anyServer ? 1 : 2);
        const uint32_t code = KvrRPCWinNTCheckCredentials(check);
        KvrTrace(KvrLevel::Detail, "KvrRPCWinNTCheckCredentials end, Retcode : 0x%x.", code);
        return code;
    };
    if (!check.anyServer) {
        const uint32_t code = Repeat(KVR_ERR_WINNT_NO_ANSWER, attempt);
        if (code == KVR_ERR_WINNT_NO_ANSWER)
            session_.tunnel.KvrFarlinkClose();
        return code;
    }

    if (const uint32_t error = discovery_.KvrLoginGetList())
        return error;
    const uint8_t level = LeastLevel(kLevelCredentials);
    if (!discovery_.KvrSlotNextGood(level)) {
        session_.state = LoginState::NoServerList;
        if (session_.Tunnelled())
            return KVR_ERR_NO_ANSWER;
        KvrTrace(KvrLevel::Error, "KvrWinNTCheckCredentials - No KVR servers to do the authentication");
        return KVR_ERR_WINNT_NO_SERVERS;
    }
    const uint32_t code = FailOver(level, attempt);
    if (code == 0)
        NoteListVersion(check.listVersion);
    return code;
}

uint32_t RemoteLogin::MoreData(KvrMoreDataArea& area) {
    return Repeat(KVR_ERR_SERVER_NOT_AVAILABLE, [&]() -> uint32_t {
        KvrTrace(KvrLevel::Detail, "Sending KVR_GET_MORE_DATA_CMD begin");
        const auto answer =
            Ask(session_.Current(), KVR_GET_MORE_DATA_CMD, BytesOf(area), sizeof area, "KVR_GET_MORE_DATA_CMD");
        if (!answer) {
            if (session_.Tunnelled())
                session_.Current().status = KVR_ERR_SERVER_NOT_AVAILABLE;
            return KVR_ERR_SERVER_NOT_AVAILABLE;
        }
        area.answer = Bounded(ReadRecord<KvrMoreDataArea>(answer->payload).answer);
        return answer->code;
    });
}

uint32_t RemoteLogin::KvrLoginCmdCheck(const Attempt& attempt) {
    if (const uint32_t error = discovery_.KvrLoginGetList())
        return error;
    const uint8_t level = LeastLevel(0);
    if (!discovery_.KvrSlotNextGood(level)) {
        if (const uint32_t error = ListAgain(1))
            return error;
    }
    return FailOver(level, attempt);
}

uint32_t RemoteLogin::FailOver(uint8_t leastLevel, const Attempt& attempt) {
    for (int refreshes = 0; refreshes < config_.loginRetryCount;) {
        if (const uint32_t code = attempt(); code != KVR_ERR_SERVER_NOT_AVAILABLE)
            return code;
        session_.Current().status = KVR_ERR_SERVER_NOT_AVAILABLE;
        if (discovery_.KvrSlotNextGood(leastLevel))
            continue;
        if (const uint32_t error = ListAgain(2))
            return error;
        ++refreshes;
    }
    return KVR_ERR_SERVER_NOT_AVAILABLE;
}

// For when no slot is left. On success the current slot is usable.
uint32_t RemoteLogin::ListAgain(int occasion) {
    session_.state = LoginState::NoServerList;
    if (session_.Tunnelled())
        return KVR_ERR_NO_ANSWER;
    KvrTrace(KvrLevel::Detail, "Calling KvrLoginGetList %d", occasion);
    if (const uint32_t error = FindFirstServer())
        return error;
    KvrTrace(KvrLevel::Detail, "KvrLoginCmdCheck - After calling KvrLoginGetList %d, CurrentIdx = %d", occasion,
             static_cast<int>(session_.current));
    return 0;
}

uint32_t RemoteLogin::Repeat(uint32_t whileResult, const Attempt& attempt) const {
    uint32_t code = whileResult;
    for (int round = 0; round < config_.loginRetryCount && code == whileResult; ++round)
        code = attempt();
    return code;
}

uint8_t RemoteLogin::LeastLevel(uint8_t overTransport) const {
    return session_.Tunnelled() ? kLevelTunnel : overTransport;
}

// A server whose list has changed since its last answer has the next request start with a list query.
void RemoteLogin::NoteListVersion(uint32_t version) {
    std::optional<uint32_t>& known = session_.Current().listVersion;
    if (!known)
        known = version;
    else if (*known != version)
        session_.state = LoginState::SpecificList;
}

uint32_t RemoteLogin::KvrLoginRPCRights(KvrLoginArea& login) {
    const KvrServerSlot& server = session_.Current();
    const auto block = config_.codec.KvrLoginPack(login.param, server.record.protocolLevel);
    if (!block)
        return kDoesNotFit;
    const bool extended = server.record.protocolLevel >= kLevelExtension;
    const auto answer =
        Ask(server, KVR_CMD_LOGIN_RIGHTS, *block, AnswerSize<KvrRightsAnswer>(extended), "KvrLoginRPCRights");
    if (!answer)
        return KVR_ERR_SERVER_NOT_AVAILABLE;

    const auto rights = ReadRecord<KvrRightsAnswer>(answer->payload);
    login.result = Bounded(rights.result);
    if (extended)
        login.extension = Bounded(rights.extension);
    NoteListVersion(rights.result.listVersion);
    return answer->code;
}

uint32_t RemoteLogin::KvrLoginRPCRightsSC(KvrLoginParamSC& card) {
    const KvrServerSlot& server = session_.Current();
    card.param.securIdStep = 0;
    const auto block = config_.codec.KvrLoginPackSC(card.param, {card.certificate, card.certificateLength},
                                                    server.record.protocolLevel);
    if (!block)
        return kDoesNotFit;
    const bool extended = server.record.protocolLevel >= kLevelExtension;
    const auto answer =
        Ask(server, KVR_CMD_LOGIN_RIGHTS_SC, *block, AnswerSize<KvrSmartCardAnswer>(extended), "KvrLoginRPCRightsSC");
    if (!answer)
        return KVR_ERR_SERVER_NOT_AVAILABLE;

    const auto rights = ReadRecord<KvrSmartCardAnswer>(answer->payload);
    card.result = Bounded(rights.result);
    CopyTextCut(card.param.gstName, FieldText(rights.gstName));
    CopyTextCut(card.param.gstDomain, FieldText(rights.gstDomain));
    card.checkError = rights.checkError;
    if (extended)
        card.extension = Bounded(rights.extension);
    NoteListVersion(rights.result.listVersion);
    return answer->code;
}

uint32_t RemoteLogin::KvrLoginRPCLog(const KvrLogRecord& record) {
    const auto answer = Ask(session_.Current(), KVR_CMD_LOGIN_LOG, BytesOf(record), 0, "KvrLoginRPCLog");
    return answer ? answer->code : uint32_t{KVR_ERR_SERVER_NOT_AVAILABLE};
}

uint32_t RemoteLogin::KvrRPCWinNTCheckCredentials(KvrWinNTCheckParam& check) {
    const auto block = config_.codec.KvrWinNTCheckPack(check);
    if (!block)
        return KVR_ERR_WINNT_CHECK;
    const uint32_t silence = check.anyServer ? KVR_ERR_SERVER_NOT_AVAILABLE : KVR_ERR_WINNT_NO_ANSWER;
    const KvrServerSlot* const server = check.anyServer || session_.Tunnelled()
                                            ? &session_.Current()
                                            : session_.KvrSlotFindByName(FieldText(check.serverName));
    if (!server)
        return silence;
    if (const uint8_t* const ip = server->address.node; !session_.Tunnelled())
        KvrTrace(KvrLevel::Detail, "KvrRPCWinNTCheckCredentials - Server ip:%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);

    const auto answer = Ask(*server, KVR_CMD_WINNT_CHECK, *block, sizeof check, "KvrRPCWinNTCheckCredentials");
    KvrTrace(KvrLevel::Detail, "KvrRPCWinNTCheckCredentials - ActCount : %i", answer.has_value());
    if (!answer)
        return silence;
    if (answer->code == 0) {
        check = ReadRecord<KvrWinNTCheckParam>(answer->payload);
        Terminate(check.serverName);
    }
    return answer->code;
}

std::optional<KvrAnswer> RemoteLogin::Ask(const KvrServerSlot& server, KvrCommand command, ByteView payload,
                                          size_t answerSize, const char* traceName) {
    // The one way out for whatever a user has entered.
    if (!server.proven)
        return {};
    KvrTrace(KvrLevel::Detail, "%s - Server:%s ", traceName, server.record.name);
    const bool quick = command == KVR_CMD_LOGIN_LOG || command == KVR_CMD_WINNT_CHECK;
    const auto answer = session_.KvrRpcRequest(config_, server, KvrMakeRequest(command, payload),
                                               quick ? config_.loginTimeout : config_.rightsTimeout);
    KvrTrace(KvrLevel::Detail, "Y2CbRpcActCount : %i", answer.has_value());
    if (answer && (answer->code != 0 || answer->payload.size() >= answerSize))
        return answer;

    if (session_.Tunnelled()) {
        KvrTrace(KvrLevel::Info, "%s - Server:%s did not answer", traceName, server.record.name);
        session_.tunnel.KvrFarlinkClose();
    }
    return {};
}

}  // namespace qov
