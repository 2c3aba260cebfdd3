// What the status sheet's first page and the data-source dialog both say about this server.
#pragma once

#include "securityserver/server/server.h"
#include "zwl/dialog.h"

namespace qov {

// Names the peer because of which the server stopped; empty when it was none.
std::string StopCauseText(const KvrAddress& own, const KvrStopCause& cause);

// The group id and the public key, or dashes while the server is neither browsing nor running.
void ShowIdentity(const Dialog& window, Server& server, const KvrAddress& own);

}  // namespace qov
