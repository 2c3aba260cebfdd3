#include "script/runtime/connect_target.h"

#include <rurov.h>

#include "common/basics/fixed_text.h"
#include "common/basics/strings.h"
#include "engine/app/posters.h"
#include "engine/util/text.h"
#include "engine/util/transport_kind.h"
#include "script/language/password_scrambler.h"
#include "script/runtime/password_key.h"

namespace qov {
namespace {

using ConnectFields = decltype(QovAppMsg::connect);

// A value is refused when the application could not be given all of it.
struct TextParameter {
    ScriptParamId id;
    std::string ConnectTarget::*member;
    size_t maxLength;
};

constexpr TextParameter kProfileTexts[] = {
    {SP_Name, &ConnectTarget::host, sizeof(ConnectFields::host) - 1},
    {SP_GWName, &ConnectTarget::gateway, sizeof(ConnectFields::gateway) - 1},
    {SP_Profile, &ConnectTarget::profile, sizeof(ConnectFields::profile) - 1},
    {SP_LoginName, &ConnectTarget::loginName, sizeof(ConnectFields::loginName) - 1},
    {SP_LoginPassword, &ConnectTarget::loginPassword, kScrambledPasswordLength},
    {SP_LoginDomain, &ConnectTarget::loginDomain, sizeof(ConnectFields::domain) - 1},
};

std::optional<uint8_t> TransportOf(std::string_view profile) {
    for (const QovTransportName& row : PostUserGetTransports()) {
        if (QovStrCmpI(FieldText(row.name), profile) == 0)
            return row.id;
    }
    return std::nullopt;
}

std::optional<ConnectTarget> ReadProfileTarget(const CmdLine& line) {
    ConnectTarget target{.mode = ConnectMode::CommProfile};
    for (const TextParameter& parameter : kProfileTexts) {
        const auto text = CmdLineGetString(line, parameter.id, parameter.maxLength);
        if (text.Error() == CMDERR_BUFFER_SMALL)
            return std::nullopt;
        target.*parameter.member = *text;
    }
    target.loginCredentials = CmdLineGetBool(line, SP_LoginCredentials).ValueOr(false);

    if (!target.loginPassword.empty()) {
        const auto password =
            PasswordScramble(target.loginPassword, PasswordDirection::Unscramble, ScriptPasswordKey());
        if (!password)
            return std::nullopt;
        target.loginPassword = *password;
    }

    const auto transport = TransportOf(target.profile);
    if (!transport || (target.host.empty() && target.gateway.empty()))
        return std::nullopt;
    // Over these transports the address dialled is the gateway's, and the optional name is that of the host behind it.
    if (MayLeadToGateway(TransportKind{*transport}))
        std::swap(target.host, target.gateway);
    return target;
}

}  // namespace

std::optional<ConnectTarget> ReadConnectTarget(const CmdLine& line) {
    const ConnectMode mode = CmdLineGetKeyword<ConnectMode>(line, SP_Mode).ValueOr(ConnectMode::Phonebook);
    if (mode == ConnectMode::CommProfile)
        return ReadProfileTarget(line);

    const std::string host =
        mode == ConnectMode::Guest ? std::string(kLocalAddress) : *CmdLineGetString(line, SP_Host1);
    if (host.empty())
        return std::nullopt;
    return ConnectTarget{.mode = mode, .host = host};
}

bool IsDirectAddress(std::string_view host) {
    return (host.size() == PXR_ADDRESS_TEXT_SIZE - 1 && host.starts_with("0pxr")) ||
           EqualsIgnoringCase(host, kLocalAddress);
}

}  // namespace qov
