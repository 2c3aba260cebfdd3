// A session's connection manager: it lists the servers, and relays requests through a tunnel to one of them.
#pragma once

#include <string>

#include "securityserver/transport/rpc.h"

namespace qov {

class Tunnel {
public:
    Tunnel() = default;
    Tunnel(const Tunnel&) = delete;
    Tunnel& operator=(const Tunnel&) = delete;
    ~Tunnel() { KvrFarlinkClose(); }

    void SetManager(KvrCallback manager);

    // Names with ';' between them.
    std::optional<std::string> GetList(uint32_t session);

    // Opens the tunnel first, unless it is open to that server.
    std::optional<KvrAnswer> KvrRpcRequestTunnel(const std::string& server, ByteView request, uint16_t openTicks,
                                                 uint16_t ticks);
    void KvrFarlinkClose();

private:
    bool KvrFarlinkOpen(const std::string& server, uint32_t milliseconds);
    bool KvrFarlinkTransact(std::span<uint8_t> packet, uint32_t milliseconds) const;

    KvrCallback manager_ = nullptr;
    std::string managerText_;
    std::string server_;
    uint32_t handle_ = 0;
};

}  // namespace qov
