#include "engine/session/pending_call.h"

#include "common/basics/sync.h"
#include "engine/session/peer_counts.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

constexpr unsigned kPendingCallsPerMachine = 2;

constinit Mutex pendingLock;
constinit PeerCounts pendingCalls;

}  // namespace

PendingCall::PendingCall(const PeerAddress& caller) : caller_(caller) {
    const std::scoped_lock lock(pendingLock);
    refused_ = pendingCalls.Count(caller_) >= kPendingCallsPerMachine;
    counted_ = !refused_ && pendingCalls.Add(caller_);
    if (!counted_)
        Trace(refused_ ? " QOV:FTrans Too many listens for this machine " : " QOV:FTrans no room in listen array ");
}

PendingCall::~PendingCall() {
    const std::scoped_lock lock(pendingLock);
    if (counted_)
        pendingCalls.Remove(caller_);
    else if (!refused_)
        Trace(" QOV:FTrans LISTEN NOT FOUND IN ARRAY ");
}

}  // namespace qov
