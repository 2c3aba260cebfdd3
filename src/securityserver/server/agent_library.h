// Finding and binding the SecurID agent library, which a server may well be without.
#pragma once

#include <optional>

#include "securityserver/service/agent_api.h"
#include "securityserver/transport/library.h"

namespace qov {

// The agent's folder below the common program files.
std::optional<std::string> RSASharedFolder();

class AgentLibrary {
public:
    // Null when the library or one of its entry points is missing. The entry points last as long as the object.
    const AgentApi* RSALoad();

private:
    bool BindAll();

    Library library_;
    AgentApi api_{};
};

}  // namespace qov
