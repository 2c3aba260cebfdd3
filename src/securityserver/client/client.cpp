#include "securityserver/client/client.h"

#include "common/basics/fixed_text.h"
#include "securityserver/client/local_login.h"
#include "securityserver/client/remote_login.h"
#include "securityserver/client/securid_steps.h"
#include "securityserver/protocol/group_id.h"
#include "securityserver/transport/settings.h"

namespace qov {
namespace {

constexpr uint32_t kDefaultSession = 1;

bool ForcesOwnLogin() {
    return KvrSwitch("ForceHalvoLogin");
}

ClientConfig ReadConfig(const KvrLoginInitBlock& init) {
    const ClientConfig defaults;
    return {.group = init.group,
            .publicKey = std::string(FieldText(init.publicKey)),
            .codec = KvrConfiguredCodec(),
            .loginTimeout = KvrNumber("RPCLoginTimo", defaults.loginTimeout),
            .rightsTimeout = KvrNumber("RPCLoginRightsCheckTimo", defaults.rightsTimeout),
            .tunnelOpenTimeout = KvrNumber("StartWCTimo", defaults.tunnelOpenTimeout),
            .requestRetries = KvrRetries("RPCLoginTimoCount", defaults.requestRetries),
            .loginRetryCount = KvrNumber("LoginRetryCount", defaults.loginRetryCount, 1)};
}

uint32_t PrepareRights(KvrLoginParam& param) {
    if (ContinuesSecurIdLogon(param.flags) && param.securIdHandle == 0)
        return KVR_ERR_SECURID_UNAVAILABLE;
    if (ForcesOwnLogin()) {
        for (auto* field : {&param.hstLogDomain, &param.hstLogName, &param.hstCompDomain, &param.hstCompName})
            CopyTextCut(*field, {});
    }
    return 0;
}

// Nothing when the command is for a server elsewhere.
std::optional<uint32_t> AskLocalServer(const LocalLogin& local, const KvrGroupId& group, KvrLoginRequest& request) {
    const auto comparison = local.KvrLoginIsLocal(group);
    if (comparison && request.command == KVR_LOGIN_WINNT_CHECK) {
        KvrTrace(KvrLevel::Error, "KvrWinNTCheckCredentials - KvrLoginLocal, unsupported command");
        return KVR_ERR_WINNT_NO_SERVERS;
    }
    if (comparison != 0u)
        return request.command == KVR_LOGIN_GET_MORE_DATA ? std::nullopt : comparison;

    switch (request.command) {
    case KVR_LOGIN_INIT: request.x.init.flags = local.ServerFlags(); return 0;
    case KVR_LOGIN_RIGHTS: return local.Rights(request.x.rights);
    case KVR_LOGIN_RIGHTS_SC: return local.SmartCardRights(request.x.smartCard);
    case KVR_LOGIN_LOG: return local.Log(request.x.log);
    default: local.MoreData(request.x.moreData); return 0;
    }
}

uint32_t AskRemoteServer(RemoteLogin remote, KvrLoginRequest& request) {
    switch (request.command) {
    case KVR_LOGIN_INIT: return remote.Begin(request.x.init);
    case KVR_LOGIN_RIGHTS: return remote.Rights(request.x.rights);
    case KVR_LOGIN_RIGHTS_SC: return remote.SmartCardRights(request.x.smartCard);
    case KVR_LOGIN_LOG: return remote.Log(request.x.log);
    case KVR_LOGIN_WINNT_CHECK: return remote.KvrWinNTCheckCredentials(request.x.check);
    default: return remote.MoreData(request.x.moreData);
    }
}

}  // namespace

uint32_t Client::KvrLogin(KvrLoginRequest& request, uint32_t mode) {
    KvrTrace(KvrLevel::Info, "KvrLogin begin, Ver : 0x%x, Command : %i.", request.version, request.command);
    if (request.session == 0)
        request.session = kDefaultSession;

    uint32_t code = KVR_ERR_MEMORY;
    if (request.version != QOV_VERSION) {
        request.version = QOV_VERSION;
        code = KVR_ERR_INVALID_VERSION;
    } else if (const Session session = Take(request.session, mode)) {
        code = Dispatch(request, *session);
    }

    const bool askedRights = request.command == KVR_LOGIN_RIGHTS || request.command == KVR_LOGIN_RIGHTS_SC;
    if (askedRights && code != KVR_ERR_INVALID_VERSION && request.x.rights.result.extendedError != 0)
        KvrTrace(KvrLevel::Info, "KvrLogin end: 0x%x Ex:0x%x.", code, request.x.rights.result.extendedError);
    else
        KvrTrace(KvrLevel::Info, "KvrLogin end: 0x%x.", code);
    return code;
}

uint32_t Client::Dispatch(KvrLoginRequest& request, KvrSessionRecord& session) {
    if (request.command >= KVR_LOGIN_RIGHTS && request.command <= KVR_LOGIN_WINNT_CHECK) {
        if (session.state == LoginState::Failed)
            session.state = LoginState::NoServerList;
        if (session.state == LoginState::Reserved && request.command != KVR_LOGIN_WINNT_CHECK)
            return KVR_ERR_INVALID_STATE;
    }

    switch (request.command) {
    case KVR_LOGIN_INIT: return KvrLoginInit(request, session);
    case KVR_LOGIN_RIGHTS:
        if (const uint32_t error = PrepareRights(request.x.rights.param))
            return error;
        [[fallthrough]];
    case KVR_LOGIN_LOG:
    case KVR_LOGIN_RIGHTS_SC:
    case KVR_LOGIN_WINNT_CHECK:
    case KVR_LOGIN_GET_MORE_DATA: return AskServer(request, session);
    case KVR_LOGIN_LOCAL_CHECK: return LocalLogin(local_).Check(KVR_FLAG_LOGGED_ON);
    case KVR_LOGIN_LOCAL_GET_ID: return LocalLogin(local_).GetId(request.x.record);
    case KVR_LOGIN_LOCAL_RIGHTS: return LocalLogin(local_).PlainRights(request.x.rights);
    case KVR_LOGIN_LOCAL_LOG_CHECK: return LocalLogin(local_).Check(KVR_FLAG_LOGGING);
    case KVR_LOGIN_LOCAL_LOG: return LocalLogin(local_).Log(request.x.log);
    default: return 0;
    }
}

uint32_t Client::KvrLoginInit(KvrLoginRequest& request, KvrSessionRecord& session) {
    if (const uint32_t error = KvrRpcRegister())
        return error;
    session.state = LoginState::NoServerList;
    session.slots = {};  // they may have passed the challenge of another key
    session.tunnel.SetManager(request.callback);

    KvrLoginInitBlock& init = request.x.init;
    init.group = KvrGroupIdOfKey(FieldText(init.publicKey), init.prefix).value_or(init.group);
    KvrSetTraceAll(KvrSwitch("LogPxr"));
    {
        ClientConfig config = ReadConfig(init);
        const std::scoped_lock lock(mutex_);
        config_ = std::move(config);
    }

    const uint32_t code = AskServer(request, session);
    if (ForcesOwnLogin())
        init.flags |= KVR_FLAG_FORCE_HALVO_LOGIN;
    KvrTracePlain(" returning flags pKvrLogin->x.Init.Flags : 0x%X", init.flags);
    return code;
}

uint32_t Client::AskServer(KvrLoginRequest& request, KvrSessionRecord& session) {
    const ClientConfig config = Config();
    // The visit to the local server ends before any wait on the network begins.
    if (const auto code = AskLocalServer(LocalLogin(local_), config.group, request))
        return *code;
    return AskRemoteServer(RemoteLogin(session, config), request);
}

void Client::DeleteKVRSession(uint32_t handle) {
    // Outlives the lock: the record closes its tunnel as it goes, which calls the application.
    Session doomed;
    const std::scoped_lock lock(mutex_);
    if (Session* const found = KvrSessionFind(handle))
        doomed = std::move(*found);
}

uint32_t Client::ReserveDefaultSession() {
    const std::scoped_lock lock(mutex_);
    Session* const unused = KvrSessionFindFree();
    if (!unused)
        return KVR_ERR_MEMORY;
    if (!KvrSessionFind(kDefaultSession))
        *unused = std::make_shared<KvrSessionRecord>(kDefaultSession, KVR_MODE_TRANSPORT, LoginState::Reserved);
    return 0;
}

void Client::KvrLoginWatchState(ByteView packet) {
    const auto head = ReadRecord<KvrRpcPacket>(packet);
    const std::scoped_lock lock(mutex_);
    Session* const session = KvrSessionFind(kDefaultSession);
    if (!session || (*session)->state != LoginState::Ready || head.version != QOV_VERSION)
        return;

    KvrTrace(KvrLevel::Detail, "Login Command received : 0x%x.", head.command);
    if (head.command != KVR_CMD_STATE || packet.size() < sizeof head + sizeof(KvrAddress))
        return;
    const auto sender = ReadRecord<KvrAddress>(packet.subspan(sizeof head));
    if (sender.state != KVR_STATE_RUNNING && KvrCompareGroupId(config_.group, sender.group) == 0)
        (*session)->ReportStopped(std::string(FieldText(sender.name)));
}

Client::Session* Client::KvrSessionFind(uint32_t handle) {
    const auto found = std::ranges::find_if(sessions_, [&](const Session& s) { return s && s->handle == handle; });
    return found == sessions_.end() ? nullptr : &*found;
}

Client::Session* Client::KvrSessionFindFree() {
    const auto found = std::ranges::find(sessions_, Session());
    return found == sessions_.end() ? nullptr : &*found;
}

Client::Session Client::Take(uint32_t handle, uint32_t mode) {
    const std::scoped_lock lock(mutex_);
    if (Session* const known = KvrSessionFind(handle))
        return *known;
    Session* const unused = KvrSessionFindFree();
    return unused ? *unused = std::make_shared<KvrSessionRecord>(handle, mode, LoginState::NoServerList) : nullptr;
}

ClientConfig Client::Config() {
    const std::scoped_lock lock(mutex_);
    return config_;
}

}  // namespace qov
