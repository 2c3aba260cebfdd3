// The security server's exports, over the one server and the one client of the process.
#include "common/basics/guarded.h"
#include "qov/security.h"
#include "securityserver/client/client.h"
#include "securityserver/crypto/rsa_key.h"
#include "securityserver/transport/settings.h"
#include "securityserver/windows/setup_dialog.h"
#include "securityserver/windows/status_sheet.h"

namespace qov {
namespace {

size_t KvrRpcReceive(std::span<uint8_t> packet);

struct Instance {
    Instance() {
        KvrSetTraceSink(&KvrModuleTraceSink());
        KvrRpcSetReceiver(KvrRpcReceive);
    }

    Server server;
    Client client{server};
};

// Never destroyed: the transport keeps the receiver for good, and no thread can be joined while a process exits.
Instance& TheInstance() {
    static Instance& instance = *std::make_unique<Instance>().release();
    return instance;
}

size_t KvrRpcReceive(std::span<uint8_t> packet) {
    KvrTracePlain("[KVR:%x ", ReadRecord<KvrRpcPacket>(packet).command);
    TheInstance().client.KvrLoginWatchState(packet);
    const size_t length = TheInstance().server.Process(packet);
    KvrTracePlain("KVR]");
    return length;
}

uint32_t RunServerCommand(Server& server, Client& client, KvrSetup& setup) {
    if (setup.version != QOV_VERSION) {
        setup.version = QOV_VERSION;
        return KVR_ERR_INVALID_VERSION;
    }
    server.KvrServerAllocTable();

    switch (setup.command) {
    case KVR_SERVER_INIT: server.Host().Set(setup); return client.ReserveDefaultSession();
    case KVR_SERVER_START: return server.KvrServerStart(setup);
    case KVR_SERVER_STOP: server.KvrServerStop(); return 0;
    case KVR_SERVER_SHOW_STATUS: KvrShowStatusSheet(server); return 0;
    case KVR_SERVER_CLOSE_STATUS: KvrCloseStatusSheet(); return 0;
    case KVR_SERVER_DB_SETUP:
        KvrCompleteDsn(setup);
        KvrRunSetupDialog(server, setup);
        return setup.dialogResult;
    default: return KVR_ERR_INVALID_COMMAND;
    }
}

}  // namespace
}  // namespace qov

using namespace qov;

uint32_t QOV_CALL KvrServer(KvrSetup* setup) {
    if (!setup)
        return KVR_ERR_INVALID_COMMAND;
    return Guarded(KVR_ERR_MEMORY, [&] {
        Instance& instance = TheInstance();
        KvrTrace(KvrLevel::Info, "KvrServer begin, Ver : 0x%x, Command : %i.", setup->version, setup->command);
        const uint32_t code = RunServerCommand(instance.server, instance.client, *setup);
        KvrTrace(KvrLevel::Info, "KvrServer end : 0x%x.", code);
        return code;
    });
}

uint32_t QOV_CALL KvrLogin(KvrLoginRequest* request, uint32_t mode) {
    if (!request)
        return KVR_ERR_INVALID_COMMAND;
    return Guarded(KVR_ERR_MEMORY, [&] { return TheInstance().client.KvrLogin(*request, mode); });
}

void QOV_CALL DeleteKVRSession(uint32_t session) {
    Guarded([&] { TheInstance().client.DeleteKVRSession(session); });
}

void QOV_CALL ProcessKvrServerRPC(KvrRpcPacket* packet, uint16_t* length) {
    if (!packet || !length)
        return;
    const std::span bytes(reinterpret_cast<uint8_t*>(packet), *length);
    *length = 0;
    // A tunnel may carry the packet back whatever its length, so it must never be left saying "done".
    if (!Guarded([&] { *length = static_cast<uint16_t>(TheInstance().server.Process(bytes)); }))
        RequestService::Process(nullptr, bytes);
}

void QOV_CALL UninitKVRData() {
    Guarded([] { TheInstance().server.FreeTable(); });
}

int QOV_CALL RSACryptoIsPublicKeyValid(const char* text) {
    return Guarded(false, [&] {
        KvrSetTraceSink(&KvrModuleTraceSink());
        return text && IsPublicKeyValid(text) == kRsaOk;
    });
}
