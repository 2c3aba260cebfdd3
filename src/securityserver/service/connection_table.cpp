/*
 * Holds one array of server entries: entry 0 is this server, the others are claimed by name when
 * the database lists a peer or a peer reports itself. The array gets its size in
 * KvrServerAllocTable, which must run before KvrResetTable, and keeps it until Free. Public
 * methods lock the mutex and hand out copies; the private find and allocate helpers do not lock
 * and return pointers into the array, so they may be used only under a caller's lock. Silent peers
 * keep their entry but are put into the error state.
 */
#include "securityserver/service/connection_table.h"

#include "common/basics/fixed_text.h"
#include "securityserver/base/trace.h"
#include "securityserver/protocol/texts.h"

namespace qov {
namespace {

// A FILETIME counts in units of 100 nanoseconds.
constexpr uint64_t kFileTimeUnitsPerSecond = 10'000'000;

// Entry 0 is left out because Store never refreshes its lastHeard, so the silence check must not
// judge it.
bool IsActivePeer(const KvrServerEntry& entry) {
    return entry.index != kOwnEntry && KvrEntryIsActive(entry.address);
}

bool IsNamed(const KvrServerEntry& entry) {
    return entry.address.name[0] != '\0';
}

}  // namespace

void ConnectionTable::KvrServerAllocTable(size_t connections) {
    const std::scoped_lock lock(mutex_);
    if (!entries_.empty())
        return;
    // Four connections give five entries, 0 to 4. The index is stored in 16 bits, so connections
    // may be at most 65,535.
    entries_.resize(connections + 1);
    for (size_t index = 0; index < entries_.size(); ++index)
        entries_[index].index = static_cast<uint16_t>(index);
    entries_[kOwnEntry].address.state = KVR_STATE_NOT_INITIALIZED;
}

void ConnectionTable::Free() {
    const std::scoped_lock lock(mutex_);
    // Assigning a new vector gives the memory back, which clear() would not do. The empty table
    // can then be allocated anew.
    entries_ = std::vector<KvrServerEntry>();
}

void ConnectionTable::KvrResetTable(std::string_view ownName, uint64_t now) {
    const std::scoped_lock lock(mutex_);
    for (KvrServerEntry& entry : entries_)
        entry = {.index = entry.index};
    listVersion_ = 0;
    stopCause_ = {};

    // Without a table, at() throws std::out_of_range.
    KvrServerEntry& own = entries_.at(kOwnEntry);
    own.listed = true;
    CopyTextCut(own.address.name, ownName);
    own.address.started = now;
    own.address.state = KVR_STATE_NOT_INITIALIZED;
    own.address.protocolLevel = kOwnProtocolLevel;
}

void ConnectionTable::MarkListed(std::span<const std::string> names) {
    const std::scoped_lock lock(mutex_);
    for (const std::string& name : names) {
        // An empty name would match the first unused entry and mark it as listed.
        if (name.empty())
            continue;
        // Entry 0 can come back when the list names this server itself; it is already marked by
        // the reset. A name that finds no room is skipped.
        if (KvrServerEntry* const entry = KvrEntryFindOrAlloc(name); entry && entry->index != kOwnEntry) {
            CopyTextCut(entry->address.name, name);
            entry->listed = true;
        }
    }
}

// Takes no lock of its own: Entry does, and a std::mutex must not be locked twice by one thread.
KvrAddress ConnectionTable::Own() const {
    return Entry(kOwnEntry).value_or(KvrServerEntry()).address;
}

std::optional<ConnectionTable::Stored> ConnectionTable::Store(const KvrAddress& peer, uint64_t now) {
    KvrAddress address = peer;
    Terminate(address.name);
    // The time of arrival by this server's clock replaces whatever the peer sent, so that
    // KvrCheckLostConnections compares times of one clock.
    address.lastHeard = now;
    if (address.name[0] == '\0')
        return {};

    const std::scoped_lock lock(mutex_);
    // Has to be asked before the entry is filled, since afterwards the name would always be found.
    const bool known = KvrEntryFind(address.name) != nullptr;
    KvrServerEntry* const entry = KvrEntryFindOrAlloc(address.name);
    if (!entry || entry->index == kOwnEntry)
        return {};
    // Read before the address is overwritten. An entry taken over from another peer was not
    // running, so a newcomer that runs counts as a change, while running followed by running does
    // not.
    const bool wasRunning = entry->address.state == KVR_STATE_RUNNING;
    entry->address = address;
    return Stored{entry->index, known, entry->listed, wasRunning != (address.state == KVR_STATE_RUNNING)};
}

std::vector<KvrServerEntry> ConnectionTable::KvrCheckLostConnections(uint64_t now, uint32_t seconds) {
    const std::scoped_lock lock(mutex_);
    std::vector<KvrServerEntry> lost;
    for (KvrServerEntry& entry : entries_) {
        const uint64_t heard = entry.address.lastHeard;
        // If the clock was set back, now lies before heard and the unsigned difference would wrap
        // to a huge silence. The division drops fractions: with a limit of 30 seconds, 29.9 counts
        // as 29 and the peer stays, while 30.0 makes it lost.
        if (!IsActivePeer(entry) || now < heard || (now - heard) / kFileTimeUnitsPerSecond < seconds)
            continue;
        entry.address.state = KVR_STATE_ERROR;
        entry.address.error = KVR_ERR_CONNECTION_LOST;
        ++listVersion_;
        // Copied after the change, so the caller sees the error state and can report it without
        // the lock.
        lost.push_back(entry);
    }
    return lost;
}

size_t ConnectionTable::Size() const {
    const std::scoped_lock lock(mutex_);
    return entries_.size();
}

size_t ConnectionTable::KvrCountActive() const {
    const std::scoped_lock lock(mutex_);
    return static_cast<size_t>(std::ranges::count_if(entries_, IsActivePeer));
}

std::optional<KvrServerEntry> ConnectionTable::Entry(size_t index) const {
    const std::scoped_lock lock(mutex_);
    return index < entries_.size() ? std::optional(entries_[index]) : std::nullopt;
}

std::vector<KvrServerEntry> ConnectionTable::NamedEntries() const {
    const std::scoped_lock lock(mutex_);
    std::vector<KvrServerEntry> named;
    std::ranges::copy_if(entries_, std::back_inserter(named), IsNamed);
    return named;
}

KvrLoginList ConnectionTable::KvrBuildLoginList() const {
    const std::scoped_lock lock(mutex_);
    KvrLoginList list{};
    size_t count = 0;
    for (const KvrServerEntry& entry : entries_) {
        // Entry 0 is included, and comes first, when this server runs. Once the list is full,
        // further running servers are left out; unused records stay zero.
        if (entry.address.state != KVR_STATE_RUNNING || count == kKvrListedServers)
            continue;
        KvrLoginListRecord& record = list.servers[count++];
        record.flags = entry.address.flags;
        CopyTextCut(record.name, FieldText(entry.address.name));
        record.protocolLevel = entry.address.protocolLevel;
    }
    return list;
}

uint32_t ConnectionTable::ListVersion() const {
    const std::scoped_lock lock(mutex_);
    return listVersion_;
}

void ConnectionTable::RaiseListVersion() {
    const std::scoped_lock lock(mutex_);
    ++listVersion_;
}

KvrStopCause ConnectionTable::StopCause() const {
    const std::scoped_lock lock(mutex_);
    return stopCause_;
}

void ConnectionTable::SetStopCause(KvrStopCause cause) {
    const std::scoped_lock lock(mutex_);
    stopCause_ = std::move(cause);
}

// The caller holds the mutex, and the pointer is good only as long as it does. Entry 0 is searched
// as well, which is how callers recognise this server's own name.
KvrServerEntry* ConnectionTable::KvrEntryFind(std::string_view name) {
    const auto found = std::ranges::find_if(
        entries_, [&](const KvrServerEntry& entry) { return EqualsIgnoringCase(FieldText(entry.address.name), name); });
    return found == entries_.end() ? nullptr : &*found;
}

// Prefers an unnamed entry; only when there is none does it give up the first peer that is neither
// listed nor running. If entry 1 is listed, 2 unlisted but running and 3 unlisted and stopped, the
// result is 3. The entry is not marked as taken, so the caller must write the name under the same
// lock.
KvrServerEntry* ConnectionTable::KvrEntryAlloc() {
    KvrServerEntry* dispensable = nullptr;
    for (KvrServerEntry& entry : entries_) {
        if (entry.index == kOwnEntry)
            continue;
        if (!IsNamed(entry))
            return &entry;
        if (!dispensable && !entry.listed && entry.address.state != KVR_STATE_RUNNING)
            dispensable = &entry;
    }
    if (!dispensable)
        KvrTrace(KvrLevel::Error, "Unable to allocate entry in connection table");
    return dispensable;
}

// Null when the name is unknown and no entry can be spared.
KvrServerEntry* ConnectionTable::KvrEntryFindOrAlloc(std::string_view name) {
    KvrServerEntry* const entry = KvrEntryFind(name);
    return entry ? entry : KvrEntryAlloc();
}

}  // namespace qov
