#include "engine/app/posters.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>

#include "common/basics/fixed_text.h"
#include "engine/app/module_state.h"
#include "engine/app/options.h"
#include "engine/util/trace.h"
#include "engine/util/transport_kind.h"

namespace qov {
namespace {

constexpr uint32_t kNoMask = 0;

constexpr uint8_t Id(TransportKind kind) {
    return static_cast<uint8_t>(kind);
}

constexpr QovTransportName kBuiltInTransports[QOV_TRANSPORT_COUNT] = {
    {"NetBios", Id(TransportKind::NetBios)}, {"IPX", Id(TransportKind::Ipx)},       {"Uart", Id(TransportKind::Uart)},
    {"Capi", Id(TransportKind::Capi)},       {"Capi 1", Id(TransportKind::Capi1)},  {"APPC", Id(TransportKind::Appc)},
    {"TApi", Id(TransportKind::Tapi)},       {"memory", Id(TransportKind::Memory)}, {"UDP", Id(TransportKind::Udp)},
    {"COM", Id(TransportKind::Com)},         {"TCP", Id(TransportKind::Tcp)},       {"irda", Id(TransportKind::Irda)},
};

// The error with which the application last said that it had lost a session.
constinit std::atomic<uint32_t> sessionLost = 0;

bool BeginsSession(QovAppCommand command) {
    return command == QOV_CMD_RIGHTS || command == QOV_CMD_SCRIPT_RECORD || command == QOV_CMD_TRANSPORTS ||
           command == QOV_CMD_CONNECT || command == QOV_CMD_SAVE_PATHS;
}

QovAppMsg MessageAbout(const PeerAddress& peer = {}) {
    QovAppMsg message{};
    std::memcpy(message.peerAddress, &peer, sizeof peer);
    return message;
}

// 0 when the message was delivered or nobody listens, else the application's error: this time's or the latched one.
// `called` says whether the application saw the message, and so may have answered in it.
uint32_t PostUser(QovAppMsg& message, QovAppCommand command, uint32_t context = 0, bool* called = nullptr) {
    const AppListener listener = CurrentListener();
    if (!listener.callback)
        return 0;
    if (TraceEnabled())
        PxrTraceHex("\r\nPostUser from PxrAddr: ", message.peerAddress, sizeof message.peerAddress);
    Trace("\r\nQOV posting application with command : %i ", command);

    if (BeginsSession(command)) {
        sessionLost = 0;
    } else if (const uint32_t error = sessionLost) {
        Trace("**** Session was lost! ****");
        return error;
    }

    message.version = QOV_VERSION;
    message.context = context ? context : listener.context;
    message.command = command;
    if (called)
        *called = true;
    const uint32_t error = listener.callback(&message);
    if (error) {
        Trace("**** Session not found, error=0x%08X ****", error);
        sessionLost = error;
    }
    Trace(" QOV post returned ok.<");
    return error;
}

// The word that the application leaves in the message. A question that does not reach it is refused.
uint32_t Ask(QovAppMsg message, QovAppCommand command) {
    if (!UserListens(kNoMask))
        return 0;
    const uint32_t error = PostUser(message, command);
    return error ? error : message.value;
}

uint32_t WindowWord(HWND window) {
    return reinterpret_cast<uintptr_t>(window);
}

}  // namespace

bool UserListens(uint32_t mask) {
    const AppListener listener = CurrentListener();
    return listener.callback && (mask == kNoMask || (listener.mask & mask));
}

QovRights PostUserGetRights(const PeerAddress& peer) {
    if (!UserListens(QOV_MASK_RIGHTS))
        return {.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE, .rights2 = QOV_RIGHT2_RUN};
    if (TraceEnabled())
        PxrTraceHex("Getting rights for : ", &peer, sizeof peer);
    QovAppMsg message = MessageAbout(peer);
    return PostUser(message, QOV_CMD_RIGHTS) == 0 ? message.rights : QovRights{};
}

void PostUserPeer(const PeerAddress& peer, bool present) {
    QovAppMsg message = MessageAbout(peer);
    message.value = present;
    PostUser(message, QOV_CMD_PEER);
}

uint32_t PostUserStatus(const PeerAddress& peer, std::string_view text, uint32_t line) {
    if (!UserListens(QOV_MASK_STATUS))
        return 0;
    QovAppMsg message = MessageAbout(peer);
    message.status.tag = QOV_STATUS_TAG;
    message.status.line = line;
    CopyTextCut(message.status.text, text);
    bool called = false;
    PostUser(message, QOV_CMD_STATUS, 0, &called);
    return called ? message.status.line : 0;
}

std::string FileErrorText(std::string_view path, QovResult status, uint32_t extended) {
    return "Error : " + std::string(path) +
           Format(". Error code : %u, Extended error code : %u", ToCode(status), extended);
}

void PostUserError(const PeerAddress& peer, FileDirection direction, std::string_view path, QovResult status,
                   uint32_t extended) {
    if (!UserListens(QOV_MASK_ERROR))
        return;
    QovAppMsg message = MessageAbout(peer);
    message.error.direction = static_cast<uint32_t>(direction);
    CopyTextCut(message.error.text, status == QovResult::Ok ? path : FileErrorText(path, status, extended));
    PostUser(message, QOV_CMD_ERROR);
}

void PostUserProgress(const PeerAddress& peer, QovProgressKind kind, std::string_view text, uint32_t first,
                      uint32_t second) {
    if (!UserListens(QOV_MASK_PROGRESS))
        return;
    QovAppMsg message = MessageAbout(peer);
    QovProgress& progress = message.progress;
    progress.kind = kind;
    switch (kind) {
    case QOV_PROGRESS_BYTES:
        progress.bytes.done = first - second;
        progress.bytes.size = first;
        progress.bytes.remaining = second;
        CopyTextCut(progress.bytes.text, text);
        break;
    case QOV_PROGRESS_FILE_BEGIN:
    case QOV_PROGRESS_FILE_END:
        progress.file.value = first;
        CopyTextCut(progress.file.text, text);
        break;
    case QOV_PROGRESS_BEGIN_ERROR:
    case QOV_PROGRESS_END_ERROR:
        progress.failure.result = static_cast<uint16_t>(first);
        CopyTextCut(progress.failure.text, text);
        break;
    case QOV_PROGRESS_CANCELLED: progress.cancelled = true; break;
    case QOV_PROGRESS_FOLDER: CopyTextCut(progress.folder, text); break;
    }
    PostUser(message, QOV_CMD_PROGRESS);
}

void PostUserJob(const PeerAddress& peer, std::string_view program, QovResult status, uint32_t systemError) {
    QovAppMsg message = MessageAbout(peer);
    message.job.tag = QOV_JOB_TAG;
    message.job.result = ToCode(status);
    message.job.systemError = systemError;
    CopyTextCut(message.job.text, program);
    PostUser(message, QOV_CMD_JOB);
}

uint32_t PostUserLogoff(const PeerAddress& peer) {
    return Ask(MessageAbout(peer), QOV_CMD_LOGOFF);
}

uint32_t PostUserRestart(const PeerAddress& peer) {
    return Ask(MessageAbout(peer), QOV_CMD_RESTART);
}

uint32_t PostUserPowerOff(const PeerAddress& peer) {
    return Ask(MessageAbout(peer), QOV_CMD_POWEROFF);
}

uint32_t PostUserLockWorkstation(const PeerAddress& peer) {
    return Ask(MessageAbout(peer), QOV_CMD_LOCK);
}

uint32_t PostUserPeerCommand(const PeerAddress& peer, std::string_view command) {
    QovAppMsg message = MessageAbout(peer);
    if (!CopyText(message.text, command))
        return ERROR_BUFFER_OVERFLOW;
    Trace("\r\nQOV User command : %s", message.text);
    return Ask(message, QOV_CMD_PEER_COMMAND);
}

bool PostUserConnect(const ConnectRequest& request, HWND window) {
    QovAppMsg message = MessageAbout();
    auto& connect = message.connect;
    if (!UserListens(QOV_MASK_CONNECT) || !CopyText(connect.profile, request.profile) ||
        !CopyText(connect.host, request.host) || !CopyText(connect.gateway, request.gateway))
        return false;
    connect.window = WindowWord(window);
    connect.message = KJ_GUEST_POST;
    CopyTextCut(connect.loginName, request.loginName);
    CopyTextCut(connect.password, request.password);
    CopyTextCut(connect.domain, request.domain);
    connect.credentials = request.credentials;
    const bool taken = PostUser(message, QOV_CMD_CONNECT) == 0;
    SecureZeroMemory(connect.password, sizeof connect.password);
    return taken;
}

bool PostUserConnectText(std::string_view text, HWND window) {
    QovAppMsg message = MessageAbout();
    if (!UserListens(QOV_MASK_CONNECT) || !CopyText(message.connectText.text, text))
        return false;
    message.connectText.window = WindowWord(window);
    message.connectText.message = KJ_GUEST_POST;
    // No answer will come to a request that was dropped, so the script must not wait for one.
    return PostUser(message, QOV_CMD_CONNECT_TEXT) == 0;
}

bool PostUserPeerInfo(const PeerAddress& peer, uint32_t connection) {
    PxrConnectionRecord record{};
    const auto kind = PxrConnectionInfo(connection, &record) ? TransportKind{record.address.type} : TransportKind::None;
    if (MayLeadToGateway(kind) && kind != TransportKind::OtherPointToPoint) {
        QovAppMsg message = MessageAbout(peer);
        message.peerInfo = &record;
        PostUser(message, QOV_CMD_PEER_INFO);
    }
    return UserListens(kNoMask);
}

bool PostUserCommand(std::string_view host, std::string_view gateway, std::string_view profile, std::string_view file) {
    QovAppMsg message = MessageAbout();
    auto& command = message.userCommand;
    if (!UserListens(kNoMask) || !CopyText(command.file, file))
        return false;
    if (!profile.empty()) {
        CopyTextCut(command.host, host);
        CopyTextCut(command.gateway, gateway);
        CopyTextCut(command.profile, profile);
    } else if (!CopyText(command.phonebookFile, host)) {
        return false;
    }
    return PostUser(message, QOV_CMD_USER_COMMAND) == 0;
}

std::vector<QovTransportName> PostUserGetTransports() {
    if (!UserListens(kNoMask))
        return {};
    QovAppMsg message = MessageAbout();
    PostUser(message, QOV_CMD_TRANSPORTS);

    const std::span<const QovTransportName> rows =
        message.transports[0].name[0] ? message.transports : kBuiltInTransports;
    return {rows.begin(), std::ranges::find_if(rows, [](const QovTransportName& row) { return !row.name[0]; })};
}

bool PostUserRecord(std::span<const std::byte> record, uint32_t context) {
    if (!UserListens(QOV_MASK_SCRIPT))
        return false;
    QovAppMsg message = MessageAbout();
    std::memcpy(message.scriptRecord, record.data(), std::min(record.size(), sizeof message.scriptRecord));
    PostUser(message, QOV_CMD_SCRIPT_RECORD, context);
    return true;
}

uint32_t PostUserOptions(HWND parent) {
    // Only an application that has seen the question can let the sheet open.
    constexpr uint32_t kNotAsked = 1;
    QovAppMsg message = MessageAbout();
    message.value = WindowWord(parent);
    bool called = false;
    const uint32_t error = UserListens(kNoMask) ? PostUser(message, QOV_CMD_OPTIONS, 0, &called) : 0;
    if (!called)
        return kNotAsked;
    return error ? error : message.value;
}

void PostUserSavePaths(std::string_view local, std::string_view remote, uint32_t context) {
    if (Options().noSavePaths)
        return;
    // A folder that does not fit is reported as none.
    QovAppMsg message = MessageAbout();
    std::ignore = CopyText(message.savePaths.local, local);
    std::ignore = CopyText(message.savePaths.remote, remote);
    PostUser(message, QOV_CMD_SAVE_PATHS, context);
}

}  // namespace qov
