// A small table of how often each peer occurs. Its user locks it.
#pragma once

#include <algorithm>
#include <array>

#include "engine/util/peer_address.h"

namespace qov {

class PeerCounts {
public:
    unsigned Count(const PeerAddress& peer) {
        const Entry* const entry = FTransListenFind(peer);
        return entry ? entry->count : 0;
    }

    // False when the table has no room for a new peer.
    bool Add(const PeerAddress& peer) {
        Entry* entry = FTransListenFind(peer);
        if (!entry) {
            entry = std::ranges::find(entries_, 0u, &Entry::count);
            if (entry == entries_.end())
                return false;
            entry->peer = peer;
        }
        ++entry->count;
        return true;
    }

    // Only after an Add that succeeded. Gives the address by which the peer was counted first.
    PeerAddress Remove(const PeerAddress& peer) {
        Entry* const entry = FTransListenFind(peer);
        --entry->count;
        return entry->peer;
    }

private:
    static constexpr size_t kMaxPeers = 50;

    struct Entry {
        PeerAddress peer;
        unsigned count = 0;
    };

    Entry* FTransListenFind(const PeerAddress& peer) {
        for (Entry& entry : entries_) {
            if (entry.count > 0 && SameMachine(entry.peer, peer))
                return &entry;
        }
        return nullptr;
    }

    std::array<Entry, kMaxPeers> entries_;
};

}  // namespace qov
