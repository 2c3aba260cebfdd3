// A security server: its thread starts it up, tells the other servers of the group of its state at every pulse, and
// shuts it down.
#pragma once

#include "common/basics/sync.h"
#include "securityserver/server/account_library.h"
#include "securityserver/server/agent_library.h"
#include "securityserver/server/reporting.h"
#include "securityserver/service/request_service.h"
#include "securityserver/transport/rpc.h"

namespace qov {

class Server final : ServiceEnvironment {
public:
    // Whoever uses the service holds one of these, so that the libraries stay loaded until the last has left.
    class Visit {
    public:
        explicit Visit(Server& server);
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        ~Visit();

        // Null unless the server was browsing or running when the visit began.
        RequestService* Service() const { return service_; }

    private:
        Server& server_;
        RequestService* service_ = nullptr;
    };

    ~Server() { KvrServerStop(); }

    void KvrServerAllocTable();

    // Not while there is a server thread.
    void FreeTable();

    // Returns once the thread exists; how the start-up goes is told through the host's callback.
    [[nodiscard]] uint32_t KvrServerStart(const KvrSetup& setup);
    void KvrServerStop();

    // As RequestService::Process.
    size_t Process(std::span<uint8_t> packet);

    void KvrListChanged(Flags<TableChange> change, uint16_t index) const;

    HostCallback& Host() { return host_; }
    const ConnectionTable& Table() const { return table_; }

    // Empty unless the server is browsing or running.
    std::string PublicKey();

private:
    // What lasts from the thread's start to its end.
    struct Run {
        KvrSetup setup;
        KvrGroupId group{};
        KvrPatience patience = {.ticks = 36, .retries = 3};
        uint16_t pulseSeconds = 10;
        uint16_t maxTimeoutSeconds = 10;
        AccountLibrary accounts;
        AgentLibrary agent;
        std::optional<SecurId> securId;
        std::optional<RequestService> service;
    };

    uint64_t Now() const override;
    uint32_t Ticks() const override;
    void StampDateAndTime(KvrLogRecord& record) const override;
    void EntryChanged(uint16_t index) override;
    void Kill() override;

    void KvrThread();
    uint32_t KvrThreadInit();
    uint32_t Serve();
    void KvrThreadClose();

    // False when the server is to stop.
    bool Pause(DWORD milliseconds);

    uint32_t KvrSetState(KvrState state, uint32_t error = 0);
    uint32_t KvrSendStatePacket();
    uint32_t KvrProcessStateAnswers(bool browsing, const std::vector<KvrAnswer>& answers);
    void SweepLostPeers();

    ConnectionTable table_;
    HostCallback host_;

    Mutex controlMutex_;  // between starting, stopping and freeing
    QovThread thread_;
    std::unique_ptr<Run> run_;

    Mutex mutex_;
    Condition changed_;
    bool stop_ = false;
    bool killed_ = false;
    size_t visitors_ = 0;
};

}  // namespace qov
