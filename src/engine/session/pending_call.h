// The calls that are being answered, of which one machine may have only two.
#pragma once

#include "engine/util/peer_address.h"

namespace qov {

// Counts a call from the listen callback until its answer is through.
class PendingCall {
public:
    explicit PendingCall(const PeerAddress& caller);
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;
    ~PendingCall();

    // A call that merely finds the table full is taken.
    bool Refused() const { return refused_; }

private:
    const PeerAddress caller_;
    bool refused_;
    bool counted_;
};

}  // namespace qov
