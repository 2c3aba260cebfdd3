#include "securityserver/client/local_login.h"

#include "securityserver/client/securid_steps.h"
#include "securityserver/protocol/group_id.h"

namespace qov {

bool LocalLogin::Running() const {
    return visit_.Service() && server_.Table().Own().state == KVR_STATE_RUNNING;
}

std::optional<uint32_t> LocalLogin::KvrLoginIsLocal(const KvrGroupId& client) const {
    if (!Running())
        return {};
    const uint32_t comparison = KvrCompareGroupId(visit_.Service()->Group(), client);
    return comparison == KVR_ERR_WRONG_GROUPID ? std::nullopt : std::optional(comparison);
}

uint32_t LocalLogin::Check(KvrServerFlag flag) const {
    return Running() && (ServerFlags() & flag) ? 0 : KVR_ERR_INVALID_STATE;
}

uint32_t LocalLogin::GetId(std::span<char> record) const {
    if (const uint32_t error = Check(KVR_FLAG_LOGGED_ON))
        return error;
    const KvrAddress own = server_.Table().Own();
    std::ranges::copy(own.record, record.begin());
    return 0;
}

uint32_t LocalLogin::PlainRights(KvrLoginArea& login) const {
    if (const uint32_t error = Check(KVR_FLAG_LOGGED_ON))
        return error;
    KvrAnswerTexts texts{};
    return visit_.Service()->GetAuthority().KvrGetRights(login, texts);
}

uint32_t LocalLogin::Log(KvrLogRecord& record) const {
    if (const uint32_t error = Check(KVR_FLAG_LOGGING))
        return error;
    return visit_.Service()->GetAuthority().Log(record);
}

uint32_t LocalLogin::SecurIdStep(KvrLoginArea& login) const {
    KvrTracePlain(" KvrLoginCmdCheck LOCAL RSA Flags:0x%X ", login.param.flags);
    // Each poll checks that the server still runs: one that is stopping waits for this visit to end.
    const uint32_t code = RunSecurIdStep(login, [&] { return PlainRights(login); });
    KvrTracePlain(" KvrLoginCmdCheck LOCAL RSA pRsa->RSARetcode:%i ", login.result.securIdStatus);
    return code;
}

uint32_t LocalLogin::Rights(KvrLoginArea& login) const {
    uint32_t code = SecurIdStepOf(login.param.flags) != 0 ? SecurIdStep(login) : 0;
    if (code == 0) {
        login.param.securIdStep = 0;
        login.param.flags |= KVR_LF_TEXT1;
        KvrAnswerTexts texts{};
        code = visit_.Service()->GetAuthority().KvrGetRights(login, texts);
        if (code == 0)
            server_.Host().KvrPackMoreData(texts, login.extension);
    }
    login.result.serverCount = static_cast<uint16_t>(server_.Table().NamedEntries().size());
    return code;
}

uint32_t LocalLogin::SmartCardRights(KvrLoginParamSC& card) const {
    KvrLoginArea login = {.result = card.result, .param = card.param};
    KvrAnswerTexts texts{};
    const auto outcome = visit_.Service()->GetAuthority().GetSmartCardRights(
        login, {card.certificate, card.certificateLength}, CertificateNaming::LookUpShortDomain, texts);
    if (outcome.code == 0)
        server_.Host().KvrPackMoreData(texts, card.extension);
    card.result = login.result;
    card.param = login.param;
    card.checkError = outcome.checkError;
    return outcome.code;
}

}  // namespace qov
