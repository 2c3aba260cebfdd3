// The login commands as this process's own server answers them, without the network.
#pragma once

#include "securityserver/server/server.h"

namespace qov {

// The server's libraries stay loaded for as long as the object lives.
class LocalLogin {
public:
    explicit LocalLogin(Server& server) : server_(server), visit_(server) {}

    // Nothing unless the server runs and is of that group; else 0 or KVR_ERR_WRONG_PREFIX.
    std::optional<uint32_t> KvrLoginIsLocal(const KvrGroupId& client) const;

    // 0 when the server runs and has that flag.
    [[nodiscard]] uint32_t Check(KvrServerFlag flag) const;

    [[nodiscard]] uint32_t GetId(std::span<char> record) const;
    [[nodiscard]] uint32_t PlainRights(KvrLoginArea& login) const;
    [[nodiscard]] uint32_t Log(KvrLogRecord& record) const;

    // These need a login that is local.
    uint32_t ServerFlags() const { return server_.Table().Own().flags; }
    [[nodiscard]] uint32_t Rights(KvrLoginArea& login) const;
    [[nodiscard]] uint32_t SmartCardRights(KvrLoginParamSC& card) const;
    void MoreData(KvrMoreDataArea& area) const { server_.Host().KvrGetMoreData(area); }

private:
    bool Running() const;
    uint32_t SecurIdStep(KvrLoginArea& login) const;

    Server& server_;
    const Server::Visit visit_;
};

}  // namespace qov
