// What a server knows of itself and of the other servers of its group. Any thread may use it; nothing is called
// back under its lock, so callers report a change after the call that made it.
#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "securityserver/protocol/packet.h"

namespace qov {

constexpr uint16_t kOwnEntry = 0;

struct KvrServerEntry {
    uint16_t index = 0;
    bool listed = false;  // the database names it
    KvrAddress address{};
};

// The peer because of which this server stopped.
struct KvrStopCause {
    std::string server;
    std::string message;
};

class ConnectionTable {
public:
    // Entry 0 is extra. An existing table stays as it is.
    void KvrServerAllocTable(size_t connections);
    void Free();

    // Forgets every peer and makes entry 0 a server that has just started.
    void KvrResetTable(std::string_view ownName, uint64_t now);
    void MarkListed(std::span<const std::string> names);

    // Zero while there is no table.
    KvrAddress Own() const;
    template <class Change>
    KvrAddress ChangeOwn(Change change) {
        const std::scoped_lock lock(mutex_);
        change(entries_.at(kOwnEntry).address);
        return entries_[kOwnEntry].address;
    }

    struct Stored {
        uint16_t index;
        bool known;
        bool listed;
        bool runningChanged;  // it has begun or ceased to run
    };
    // Nothing when the table is full, or the name is empty or this server's own.
    std::optional<Stored> Store(const KvrAddress& peer, uint64_t now);

    // Marks the peers that have been silent for so long, and returns them.
    std::vector<KvrServerEntry> KvrCheckLostConnections(uint64_t now, uint32_t seconds);

    size_t Size() const;
    size_t KvrCountActive() const;
    std::optional<KvrServerEntry> Entry(size_t index) const;
    std::vector<KvrServerEntry> NamedEntries() const;
    KvrLoginList KvrBuildLoginList() const;

    uint32_t ListVersion() const;
    void RaiseListVersion();

    KvrStopCause StopCause() const;
    void SetStopCause(KvrStopCause cause);

private:
    KvrServerEntry* KvrEntryFind(std::string_view name);
    KvrServerEntry* KvrEntryAlloc();
    KvrServerEntry* KvrEntryFindOrAlloc(std::string_view name);

    mutable std::mutex mutex_;
    std::vector<KvrServerEntry> entries_;
    uint32_t listVersion_ = 0;
    KvrStopCause stopCause_;
};

}  // namespace qov
