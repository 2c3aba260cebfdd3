#include "securityserver/server/server.h"

#include "common/basics/fixed_text.h"
#include "common/basics/guarded.h"
#include "common/basics/scope_exit.h"
#include "engine/util/date_time.h"
#include "engine/util/text.h"
#include "securityserver/protocol/group_id.h"
#include "securityserver/protocol/texts.h"
#include "securityserver/transport/settings.h"

namespace qov {
namespace {

constexpr uint16_t kDefaultConnections = 100;
constexpr uint16_t kLeastConnections = 10;

std::vector<std::string> ListedServers(const KvrSetup& setup) {
    std::vector<std::string> names;
    for (uint32_t i = 0; setup.servers && i < setup.serverCount; ++i)
        names.emplace_back(FieldText(setup.servers[i]).substr(0, KVR_NAME_SIZE - 1));
    return names;
}

ServiceConfig ConfigOf(const KvrSetup& setup, const KvrGroupId& group) {
    return {.group = group,
            .privateKey = std::string(FieldText(setup.privateKey)),
            .passPhrase = KvrPassPhrase(),
            .codec = KvrConfiguredCodec(),
            .refuseRights = (setup.options & KVR_OPTION_REFUSE_RIGHTS) != 0,
            .allowOlderHost = KvrSwitch("AllowOlderHost"),
            .useOldSmartCardMethod = KvrSwitch("UseOldSmartCardAuthMethod")};
}

// Servers answer a state broadcast with their record as a broadcast carries it, under the group's key. Some answer
// with their table's record, which holds the group's id from the database instead. A database without an id gives
// every group the same record, which tells nothing.
bool FromTheGroup(const KvrAddress& answer, const KvrGroupId& group, const KvrGroupId& groupId) {
    if (KvrCompareGroupId(group, answer.group) != KVR_ERR_WRONG_GROUPID)
        return true;
    const bool hasId = !std::ranges::equal(groupId.bytes, KvrMakeGroupId({}, groupId.prefix).bytes);
    return hasId && KvrCompareGroupId(groupId, answer.group) != KVR_ERR_WRONG_GROUPID;
}

}  // namespace

Server::Visit::Visit(Server& server) : server_(server) {
    const std::scoped_lock lock(server.mutex_);
    if (KvrEntryIsActive(server.table_.Own())) {
        service_ = &*server.run_->service;
        ++server.visitors_;
    }
}

Server::Visit::~Visit() {
    if (!service_)
        return;
    const std::scoped_lock lock(server_.mutex_);
    --server_.visitors_;
    server_.changed_.NotifyAll();
}

void Server::KvrServerAllocTable() {
    if (table_.Size() != 0)
        return;
    const uint16_t connections = KvrNumber("MaxConnections", kDefaultConnections);
    table_.KvrServerAllocTable(connections < kLeastConnections ? kDefaultConnections : connections);
}

void Server::FreeTable() {
    const std::scoped_lock control(controlMutex_);
    if (!thread_.Joinable())
        table_.Free();
}

uint32_t Server::KvrServerStart(const KvrSetup& setup) {
    if (const uint32_t error = KvrRpcRegister())
        return error;
    const std::scoped_lock control(controlMutex_);
    if (thread_.Joinable())
        return KVR_ERR_INVALID_STATE;

    run_ = std::make_unique<Run>();
    run_->setup = setup;
    host_.CopyTo(run_->setup);
    CopyTextCut(run_->setup.name, QovStrUpr(FieldText(setup.name)));
    stop_ = killed_ = false;

    // Here and not on the thread, so that the caller never finds the previous run's last state.
    KvrServerAllocTable();
    table_.KvrResetTable(run_->setup.name, Now());
    return thread_.Start([this] { KvrThread(); }, kKvrThreadStack) ? 0 : KVR_ERR_THREAD;
}

void Server::KvrServerStop() {
    const std::scoped_lock control(controlMutex_);
    {
        const std::scoped_lock lock(mutex_);
        stop_ = true;
        changed_.NotifyAll();
    }
    thread_.Join();
}

size_t Server::Process(std::span<uint8_t> packet) {
    const Visit visit(*this);
    return RequestService::Process(visit.Service(), packet);
}

void Server::KvrListChanged(Flags<TableChange> change, uint16_t index) const {
    KvrPostRefresh(change, index);
    if (!host_.IsSet())
        return;
    std::vector<KvrListRow> rows;
    for (const KvrServerEntry& entry : table_.NamedEntries())
        rows.push_back(KvrListRowOf(entry.address));
    host_.ListRows(change == TableChange::Whole ? uint16_t{KVR_WHOLE_LIST} : index, rows);
}

std::string Server::PublicKey() {
    const Visit visit(*this);
    return visit.Service() ? std::string(FieldText(run_->setup.publicKey)) : std::string();
}

uint64_t Server::Now() const {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return std::bit_cast<uint64_t>(now);
}

uint32_t Server::Ticks() const {
    return PxrTickCount();
}

void Server::StampDateAndTime(KvrLogRecord& record) const {
    static_assert(sizeof record.date == PXR_DATE_TEXT_SIZE && sizeof record.time == PXR_TIME_TEXT_SIZE);
    PxrDateText(record.date);
    PxrTimeText(record.time);
}

void Server::EntryChanged(uint16_t index) {
    KvrListChanged(TableChange::Entry, index);
}

void Server::Kill() {
    const std::scoped_lock lock(mutex_);
    stop_ = killed_ = true;
    changed_.NotifyAll();
}

void Server::KvrThread() {
    KvrTrace(KvrLevel::Info, "KvrThread running");
    uint32_t error = Guarded(KVR_ERR_MEMORY, [&] {
        const uint32_t initError = KvrThreadInit();
        KvrTrace(KvrLevel::Info, "KvrThreadInit ended 0x%x.", initError);
        return initError != 0 ? initError : Serve();
    });
    if (const std::scoped_lock lock(mutex_); killed_)
        error = KVR_ERR_KILLED;

    Guarded([&] { KvrSetState(error != 0 ? KVR_STATE_ERROR : KVR_STATE_NOT_RUNNING, error); });
    KvrThreadClose();
    KvrTrace(KvrLevel::Info, "KvrThread shutdown");
}

uint32_t Server::KvrThreadInit() {
    Run& run = *run_;
    KvrSetup& setup = run.setup;
    KvrSetTraceAll(KvrSwitch("LogPxr"));
    run.patience = {KvrNumber("RPCTimo", run.patience.ticks), KvrRetries("RPCTimoCount", run.patience.retries)};
    run.pulseSeconds = KvrNumber("Pulse", run.pulseSeconds, 1);
    run.maxTimeoutSeconds = KvrNumber("MaxTimeout", run.maxTimeoutSeconds);
    KvrCompleteDsn(setup);

    KvrListChanged(TableChange::Whole, kOwnEntry);
    KvrSetState(KVR_STATE_OPENING_DATABASE);
    if (const uint32_t error = run.accounts.KvrAmLibLoad(setup))
        return error;

    run.group = KvrGroupIdOfKey(FieldText(setup.publicKey), setup.prefix).value_or(KvrGroupId{});
    table_.ChangeOwn([&](KvrAddress& own) {
        own.group = std::bit_cast<KvrGroupId>(setup.serverId);
        std::ranges::copy(setup.record, own.record);
        own.flags = setup.flags;
    });
    run.securId.emplace(run.agent.RSALoad(), RSASharedFolder());
    run.service.emplace(ConfigOf(setup, run.group), table_, run.accounts.Api(), *run.securId, host_,
                        static_cast<ServiceEnvironment&>(*this));
    table_.MarkListed(ListedServers(setup));
    KvrListChanged(TableChange::Whole, kOwnEntry);
    return 0;
}

uint32_t Server::Serve() {
    for (const KvrState state : {KVR_STATE_BROWSING, KVR_STATE_RUNNING}) {
        if (!Pause(0))
            return 0;
        if (const uint32_t error = KvrSetState(state))
            return error;
    }

    // Without its name a server is still found by a broadcast.
    const bool named = KvrAddName(run_->group);
    const ScopeExit withdraw([&] {
        if (named)
            KvrDeleteName(run_->group);
    });
    while (Pause(run_->pulseSeconds * kMillisecondsPerSecond)) {
        if (const uint32_t error = KvrSendStatePacket())
            return error;
        SweepLostPeers();
    }
    return 0;
}

void Server::KvrThreadClose() {
    KvrTrace(KvrLevel::Info, "KvrThreadClose begin");
    {
        std::unique_lock lock(mutex_);
        changed_.Wait(lock, [&] { return visitors_ == 0; });
    }
    run_->accounts.LogOff();
    host_.ServerEnded();
    run_.reset();
    KvrTrace(KvrLevel::Info, "KvrThreadClose End");
}

bool Server::Pause(DWORD milliseconds) {
    std::unique_lock lock(mutex_);
    return !changed_.WaitFor(lock, milliseconds, [&] { return stop_; });
}

uint32_t Server::KvrSetState(KvrState state, uint32_t error) {
    const KvrAddress own = table_.ChangeOwn([&](KvrAddress& address) {
        address.state = state;
        address.error = error;
    });
    KvrTrace(KvrLevel::Info, "State change to : %i. Error : 0x%x.", state, error);
    if (state == KVR_STATE_ERROR)
        host_.ServerError(error);
    run_->accounts.ReportState(own);
    EntryChanged(kOwnEntry);
    return KvrSendStatePacket();
}

uint32_t Server::KvrSendStatePacket() {
    KvrAddress own = table_.Own();
    own.group = run_->group;
    const bool browsing = own.state == KVR_STATE_BROWSING;
    const size_t expected = browsing ? table_.Size() : table_.KvrCountActive();
    if (expected == 0) {
        KvrTrace(KvrLevel::Detail, "NONE ACTIVE");
        return 0;
    }

    const KvrAnswers answers = KvrRpcSend(KvrMakeRequest(KVR_CMD_STATE, BytesOf(own)), {}, expected, run_->patience);
    if (answers.status != PXR_OK) {
        KvrTrace(KvrLevel::Error, "Error sending RPC packet : 0x%x.", answers.status);
        return answers.status;
    }
    const uint32_t result = KvrProcessStateAnswers(browsing, answers.list);
    KvrTrace(KvrLevel::Info, "KvrSendStatePacket end");
    return result;
}

uint32_t Server::KvrProcessStateAnswers(bool browsing, const std::vector<KvrAnswer>& answers) {
    KvrTrace(KvrLevel::Detail, "Y2CbRpcActCount : %i", static_cast<int>(answers.size()));
    const KvrGroupId groupId = table_.Own().group;
    uint32_t result = 0;
    for (const KvrAnswer& answer : answers) {
        if (answer.payload.size() < sizeof(KvrAddress))
            continue;
        const auto peer = ReadRecord<KvrAddress>(answer.payload);
        KvrTraceAddress(KvrLevel::Detail, "KVR_CMD_STATE received from :", peer);
        if (!FromTheGroup(peer, run_->group, groupId)) {
            KvrTrace(KvrLevel::Error, "Answer to KVR_CMD_STATE ignored, wrong GroupID.");
            continue;
        }
        const auto stored = table_.Store(peer, Now());
        if (!stored) {
            KvrTrace(KvrLevel::Error, "Unable to allocate entry in connection table, when receiving RPC answers.");
            continue;
        }
        EntryChanged(stored->index);

        const bool refused = answer.code == KVR_ERR_NOT_LISTED;
        if (browsing && (refused ? result != KVR_ERR_NOT_LISTED : result == 0 && !stored->known)) {
            result = refused ? KVR_ERR_NOT_LISTED : KVR_ERR_PEER_NOT_LISTED;
            table_.SetStopCause({.server = std::string(FieldText(peer.name))});
        }
    }
    return result;
}

void Server::SweepLostPeers() {
    for (const KvrServerEntry& lost : table_.KvrCheckLostConnections(Now(), run_->maxTimeoutSeconds)) {
        KvrTraceAddress(KvrLevel::Error, "Connection lost to :", lost.address);
        run_->accounts.ReportState(lost.address);
        KvrTrace(KvrLevel::Info, "KVR list version updated.");
        EntryChanged(lost.index);
    }
}

}  // namespace qov
