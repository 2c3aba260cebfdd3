// The login sessions of a process, and the commands that KvrLogin takes.
#pragma once

#include "securityserver/client/session.h"
#include "securityserver/server/server.h"

namespace qov {

class Client {
public:
    // A login to the group of `local` is answered by it, while it runs.
    explicit Client(Server& local) : local_(local) {}

    [[nodiscard]] uint32_t KvrLogin(KvrLoginRequest& request, uint32_t mode);
    void DeleteKVRSession(uint32_t handle);

    // Keeps the default session for the application that hosts a server.
    [[nodiscard]] uint32_t ReserveDefaultSession();

    // Lets the default session learn from a server's broadcast that it no longer runs.
    void KvrLoginWatchState(ByteView packet);

private:
    static constexpr size_t kMaxSessions = 20;
    using Session = std::shared_ptr<KvrSessionRecord>;

    Session* KvrSessionFind(uint32_t handle);
    Session* KvrSessionFindFree();
    Session Take(uint32_t handle, uint32_t mode);
    ClientConfig Config();

    uint32_t Dispatch(KvrLoginRequest& request, KvrSessionRecord& session);
    uint32_t KvrLoginInit(KvrLoginRequest& request, KvrSessionRecord& session);
    uint32_t AskServer(KvrLoginRequest& request, KvrSessionRecord& session);

    Server& local_;
    Mutex mutex_;
    std::array<Session, kMaxSessions> sessions_;
    ClientConfig config_;
};

}  // namespace qov
