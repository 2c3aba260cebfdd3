// Whom a CONNECT statement means.
#pragma once

#include <optional>
#include <string>

#include "script/language/cmd_line.h"

namespace qov {

struct ConnectTarget {
    ConnectMode mode = ConnectMode::Phonebook;
    std::string host;  // a phonebook file, a name or a transport address
    std::string gateway;
    std::string profile;
    std::string loginName;
    std::string loginPassword;  // in the clear
    std::string loginDomain;
    bool loginCredentials = false;
};

// Nothing when a value is missing, too long or unknown. Asks the application for its profiles.
std::optional<ConnectTarget> ReadConnectTarget(const CmdLine& line);

// Whether the command manager can call the host as it stands, without the application's help.
bool IsDirectAddress(std::string_view host);

}  // namespace qov
