#include "engine/session/served_session.h"

#include <optional>

#include "common/basics/guarded.h"
#include "engine/app/posters.h"
#include "engine/files/volumes.h"
#include "engine/link/keep_alive.h"
#include "engine/session/command_manager.h"
#include "engine/session/peer_table.h"
#include "engine/session/session.h"
#include "engine/util/trace.h"
#include "zwl/system.h"

namespace qov {
namespace {

FTHelloBody HelloReply(SessionKind kind, const QovRights& rights) {
    return {.platform = kZwlPlatform,
            .kind = kind,
            .commandManager = kind == SessionKind::CommandManager,
            .rights = Rights::fromBits(rights.rights) | kOwnAbilities | Right::DriveInformation,
            .rights2 = Rights2::fromBits(rights.rights2),
            .userContext = rights.userContext,
            .systemDrive = KJSystemDrive(rights.userContext),
            .features = kOwnFeatures};
}

class ServedSession final : public Session {
public:
    ServedSession(PxrListenRecord& record, const Services& services, std::function<void()> answered)
        : services_(services) {
        link_ = CommObj::Answer(
            record, [this] { FTSessP(); }, std::move(answered));
        CommObjTimeoutAdd(*link_);
    }

    // The worker owns the session from here on.
    static bool Start(const std::shared_ptr<ServedSession>& session) {
        return session->worker_.Create([session] { return session->FTExec(); });
    }

    bool IsSlot() const override { return false; }

private:
    CommObj& ClientLink() override { return *link_; }

    void OnHello() override {
        FTGetInitInfo();
        service_ = MakeService();
    }

    // The link has news. This runs on any thread.
    void FTSessP() {
        Trace(" QOV:PFor ");
        Wake();
    }

    ExecObj::Next FTExec() {
        const auto next = Guarded(ExecObj::Next::End, [&] { return RunRound(); });
        if (next != ExecObj::Next::End && !HelloIsOverdue())
            return next;
        FTKillSession();
        return ExecObj::Next::End;
    }

    // Asks the application for the caller's rights, and answers the hello with them.
    void FTGetInitInfo() {
        granted_ = HelloReply(peerHello_.kind, PostUserGetRights(Peer()));
        presence_.emplace(Peer());
        compression_ = peerHello_.compression;
        link_->ChangeCompression(compression_);
        link_->Send(granted_);
    }

    // A session of an unknown kind has none, and ignores what it is sent.
    std::unique_ptr<FTService> MakeService() {
        switch (peerHello_.kind) {
        case SessionKind::Browse: return services_.browse ? services_.browse(*this) : nullptr;
        case SessionKind::Job: return services_.job ? services_.job(*this) : nullptr;
        case SessionKind::CommandManager: return MakeCommandManager(*this, *link_, services_.job);
        default: return nullptr;
        }
    }

    // The service goes first: by the time the peer or the application learns of the end, its files are settled.
    void FTKillSession() {
        EndService(link_->Failure() == PXR_HUNG_UP ? SessionEnd::PeerLeft : SessionEnd::LinkLost);
        link_.reset();
        presence_.reset();
        Trace(" QOV:FTKillSession E");
    }

    const Services services_;
    std::optional<PeerPresence> presence_;
};

}  // namespace

bool FTInitSession(PxrListenRecord& record, const Services& services, std::function<void()> answered) {
    std::shared_ptr<ServedSession> session;
    if (!Guarded([&] { session = std::make_shared<ServedSession>(record, services, std::move(answered)); })) {
        Trace("\r\n QOV:FTInitSession B <MEMORY ERROR****<");
        return false;
    }
    if (!ServedSession::Start(session)) {
        Trace("\r\n QOV:FTInitSession B <Missing ExecProc****<");
        return false;
    }
    Trace("\r\n QOV:FTInitSession B <Retcode=%hu<", uint16_t{PXR_OK});
    return true;
}

}  // namespace qov
