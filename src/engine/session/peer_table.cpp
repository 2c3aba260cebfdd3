#include "engine/session/peer_table.h"

#include "common/basics/sync.h"
#include "engine/app/posters.h"
#include "engine/session/peer_counts.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

// Held while the application is told, so that it hears of arrivals and departures in their order. Only session
// workers take it.
constinit Mutex sessionsLock;
constinit PeerCounts sessions;

}  // namespace

PeerPresence::PeerPresence(const PeerAddress& peer) : peer_(peer) {
    const std::scoped_lock lock(sessionsLock);
    counted_ = sessions.Add(peer_);
    if (sessions.Count(peer_) == 1)
        PostUserPeer(peer_, true);
}

PeerPresence::~PeerPresence() {
    if (!counted_) {
        Trace(" QOV address not found ");
        return;
    }
    const std::scoped_lock lock(sessionsLock);
    const PeerAddress arrival = sessions.Remove(peer_);  // so that the application can pair the two reports
    if (sessions.Count(peer_) == 0)
        PostUserPeer(arrival, false);
}

}  // namespace qov
