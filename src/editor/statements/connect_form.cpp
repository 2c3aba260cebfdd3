#include "editor/statements/connect_form.h"

#include "editor/statements/statement_text.h"

namespace qov {
namespace {

std::string SwitchUnlessEmpty(const char* prefix, const std::string& value) {
    return value.empty() ? value : prefix + Quoted(value);
}

}  // namespace

ConnectForm ReadConnectForm(const CmdLine& statement) {
    const auto mode = CmdLineGetKeyword<ConnectMode>(statement, SP_Mode).ValueOr(ConnectMode::Phonebook);
    if (mode == ConnectMode::Guest)
        return {.mode = mode};
    if (mode == ConnectMode::Phonebook)
        return {.mode = mode, .phonebook = TextOf(statement, SP_Host1)};
    return {.mode = mode,
            .profile = TextOf(statement, SP_Profile),
            .address = TextOf(statement, SP_Name),
            .gateway = TextOf(statement, SP_GWName),
            .loginName = TextOf(statement, SP_LoginName),
            .scrambledPassword = TextOf(statement, SP_LoginPassword),
            .loginDomain = TextOf(statement, SP_LoginDomain),
            .useCredentials = IsYes(statement, SP_LoginCredentials)};
}

std::string BuildConnectStatement(const ConnectForm& form) {
    if (form.mode == ConnectMode::Guest)
        return "Connect /Mode=Guest";
    if (form.mode == ConnectMode::Phonebook)
        return "Connect /Mode=Phonebook " + Quoted(form.phonebook);
    return "Connect /Mode=CommProfile /Profile=" + Quoted(form.profile) + " /Name=" + Quoted(form.address) +
           SwitchUnlessEmpty(" /GWName=", form.gateway) + SwitchUnlessEmpty(" /LoginName=", form.loginName) +
           SwitchUnlessEmpty(" /LoginPassword=", form.scrambledPassword) +
           SwitchUnlessEmpty(" /LoginDomain=", form.loginDomain) + " /LoginCredentials=" + YesNo(form.useCredentials);
}

}  // namespace qov
