// Which peers have sessions here, so that the application hears of each one's first and last.
#pragma once

#include "engine/util/peer_address.h"

namespace qov {

// Counts one session for as long as it lives. A peer for which the table has no room goes unreported.
class PeerPresence {
public:
    explicit PeerPresence(const PeerAddress& peer);
    PeerPresence(const PeerPresence&) = delete;
    PeerPresence& operator=(const PeerPresence&) = delete;
    ~PeerPresence();

private:
    const PeerAddress peer_;
    bool counted_;
};

}  // namespace qov
