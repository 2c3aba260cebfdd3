// The notifications and questions that go to the application's callback, one function for each. They run the callback
// on the calling thread, so hold no lock around them. A `bool` result says whether the application takes the command.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/result.h"
#include "engine/util/peer_address.h"
#include "qov/qov.h"

namespace qov {

// Sessions.

// The defaults when the application does not listen; no rights at all when it fails.
QovRights PostUserGetRights(const PeerAddress& peer);
void PostUserPeer(const PeerAddress& peer, bool present);

// Jobs and browsing.

// Shows a new line, or replaces one. Returns the application's handle for it: 0 when the line did not reach the
// application, and `line` when the application gave none.
uint32_t PostUserStatus(const PeerAddress& peer, std::string_view text, uint32_t line = QOV_STATUS_NEW_LINE);

// Whether any of `mask` is listened to, for callers that would otherwise build texts in vain.
bool UserListens(uint32_t mask);

// "Error : path. Error code : 80, Extended error code : 5"
std::string FileErrorText(std::string_view path, QovResult status, uint32_t extended);

enum class FileDirection : uint32_t { Receiving = QOV_ERROR_RECEIVING, Sending = QOV_ERROR_SENDING };
void PostUserError(const PeerAddress& peer, FileDirection direction, std::string_view path, QovResult status,
                   uint32_t extended);

// `first` is the size, value or result that the kind carries; `second` the bytes remaining of QOV_PROGRESS_BYTES.
void PostUserProgress(const PeerAddress& peer, QovProgressKind kind, std::string_view text, uint32_t first = 0,
                      uint32_t second = 0);

void PostUserJob(const PeerAddress& peer, std::string_view program, QovResult status, uint32_t systemError);

// A peer's requests. The answer is 0 when done, and also without a callback; a request that is dropped fails.

uint32_t PostUserLogoff(const PeerAddress& peer);
uint32_t PostUserRestart(const PeerAddress& peer);
uint32_t PostUserPowerOff(const PeerAddress& peer);
uint32_t PostUserLockWorkstation(const PeerAddress& peer);
uint32_t PostUserPeerCommand(const PeerAddress& peer, std::string_view command);

// Scripts. The application answers a connect request by posting KJ_GUEST_POST to `window`. A request whose address
// does not fit its field is not posted.

struct ConnectRequest {
    std::string_view profile;
    std::string_view host;
    std::string_view gateway;
    std::string_view loginName;
    std::string_view password;
    std::string_view domain;
    bool credentials = false;
};

[[nodiscard]] bool PostUserConnect(const ConnectRequest& request, HWND window);
[[nodiscard]] bool PostUserConnectText(std::string_view text, HWND window);

// `connection` is the transport's handle of a link. Only links over some kinds of transport are reported.
bool PostUserPeerInfo(const PeerAddress& peer, uint32_t connection);

bool PostUserCommand(std::string_view host, std::string_view gateway, std::string_view profile, std::string_view file);

// The application's rows up to the first empty one, or the built-in rows. Empty without a callback.
std::vector<QovTransportName> PostUserGetTransports();

// Windows. A `context` of 0 stands for that of the init block.

// `record` is the script editor's ScriptDialogInfo.
bool PostUserRecord(std::span<const std::byte> record, uint32_t context = 0);

// Nonzero keeps the options sheet from opening, as it does when the question reaches no application.
uint32_t PostUserOptions(HWND parent);

void PostUserSavePaths(std::string_view local, std::string_view remote, uint32_t context);

}  // namespace qov
