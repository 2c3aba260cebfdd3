// Starting the module in a role, with the answers that every sub-command gives alike.
#pragma once

#include <qov/qov.h>
#include <rurov.h>

#include <functional>
#include <string>

namespace qovhost {

struct ModuleSettings {
    QovRole role = QOV_ROLE_GUEST;

    // What other processes may do here, once this one listens. Its own windows and scripts may do everything.
    QovRights peerRights{};

    // Sees every other message, on whichever thread the module calls from. `mask` asks for the optional ones.
    std::function<void(QovAppMsg&)> onMessage;
    uint32_t mask = 0;
};

// Once, on the main thread. From then on a script's connect requests are answered.
void StartModule(ModuleSettings settings);

// Hanging up goes on in the background. Waits, briefly, until the module's and the transport's threads have ended: a
// process that exits under them may not get its goodbye out.
void AwaitHangUps();

// Listens for other processes, and prints where.
void Listen(PxrAddress address);

PxrAddress PeerOf(const QovAppMsg& message);

// Where this application keeps its files, with a final backslash. The folder exists.
std::string DataFolder();

}  // namespace qovhost
