// A login session: the servers that it knows, and the way to them. One thread uses a session at a time.
#pragma once

#include <array>
#include <atomic>
#include <set>

#include "common/basics/sync.h"
#include "securityserver/client/tunnel.h"
#include "securityserver/protocol/packed_block.h"

namespace qov {

// Who the client is, and its settings. Time-outs are in ticks.
struct ClientConfig {
    KvrGroupId group{};
    std::string publicKey;
    KvrBlockCodec codec;
    uint16_t loginTimeout = 360;
    uint16_t rightsTimeout = 360;
    uint16_t tunnelOpenTimeout = 900;
    uint8_t requestRetries = 3;
    uint16_t loginRetryCount = 2;
};

enum class LoginState { Reserved, NoServerList, SpecificList, Ready, Failed };

struct KvrServerSlot {
    static constexpr uint32_t kUnused = UINT32_MAX;

    uint32_t status = kUnused;  // 0: usable; else a KVR_ERR_* code
    bool proven = false;        // it has answered the challenge, at `address` or behind `tunnelName`
    PxrAddress address{};
    std::string tunnelName;
    KvrLoginListRecord record{};
    std::optional<uint32_t> listVersion;

    bool Usable() const { return status == 0; }
    std::string Name() const;
};

class KvrSessionRecord {
public:
    KvrSessionRecord(uint32_t handle, uint32_t mode, LoginState state) : handle(handle), mode(mode), state(state) {}

    bool Tunnelled() const { return mode == KVR_MODE_TUNNEL; }
    KvrServerSlot& Current() { return slots[current]; }
    KvrServerSlot* KvrSlotFindByName(std::string_view name);
    size_t CountUsable() const;

    // Moves on to the first usable slot, the current one included, without wrapping.
    bool KvrSlotNextFree();

    // One request to one server, by the session's mode.
    std::optional<KvrAnswer> KvrRpcRequest(const ClientConfig& config, const KvrServerSlot& server, ByteView request,
                                           uint16_t ticks);

    // Any thread may report that a server has stopped; the session's own then takes its slot out of use.
    void ReportStopped(std::string name);
    void DropStoppedServers();

    const uint32_t handle;
    const uint32_t mode;
    std::atomic<LoginState> state;
    bool usesNameService = false;
    std::array<KvrServerSlot, kKvrListedServers> slots;
    size_t current = 0;
    Tunnel tunnel;

private:
    Mutex stoppedMutex_;
    std::set<std::string> stopped_;
};

}  // namespace qov
