#include "securityserver/windows/server_info.h"

#include "securityserver/crypto/pem_text.h"
#include "securityserver/protocol/group_id.h"
#include "securityserver/protocol/texts.h"
#include "securityserver/resource_ids.h"

namespace qov {

std::string StopCauseText(const KvrAddress& own, const KvrStopCause& cause) {
    const char* const peer = cause.server.c_str();
    switch (own.state == KVR_STATE_ERROR ? own.error : 0) {
    case KVR_ERR_NOT_LISTED:
        return Format("This Halvo Security Server is not listed on Halvo Security Server : %s.", peer);
    case KVR_ERR_PEER_NOT_LISTED: return Format("Received answer from not listed Halvo Security Server : %s.", peer);
    case KVR_ERR_KILLED: return Format("Security Server: %s. Message : %s.", peer, cause.message.c_str());
    default: return {};
    }
}

void ShowIdentity(const Dialog& window, Server& server, const KvrAddress& own) {
    const bool active = KvrEntryIsActive(own);
    window.SetText(IDC_KVR_GROUP_ID, active ? KvrGroupIdText(own.group) : "-");
    window.SetText(IDC_KVR_PUBLIC_KEY, active ? RSACryptoKeyDisplayText(server.PublicKey()) : "-");
}

}  // namespace qov
