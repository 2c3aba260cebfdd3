// What the CONNECT dialog shows, and the statement that it stands for.
#pragma once

#include <string>

#include "script/language/cmd_line.h"

namespace qov {

struct ConnectForm {
    ConnectMode mode = ConnectMode::Phonebook;
    std::string phonebook;
    std::string profile;
    std::string address;
    std::string gateway;
    std::string loginName;
    std::string scrambledPassword;
    std::string loginDomain;
    bool useCredentials = false;

    bool operator==(const ConnectForm&) const = default;
};

// Only the fields of the statement's own mode are filled.
ConnectForm ReadConnectForm(const CmdLine& statement);

// Every text must fit in quotes.
std::string BuildConnectStatement(const ConnectForm& form);

}  // namespace qov
