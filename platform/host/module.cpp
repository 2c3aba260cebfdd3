/*
 * Starts the module and answers what it asks of its application. StartModule() keeps the settings,
 * prepares the data folder and the connector, and only then calls QovInit(), with
 * OnModuleMessage() as the callback. That callback answers rights, connect and transport requests
 * itself and hands the rest to the sub-command's own handler. The settings are shared with the
 * module's threads without a lock, so they must not change after the start.
 */
#include "module.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "command_line.h"
#include "connector.h"

namespace qovhost {
namespace {

constexpr QovRights kAllRights{
    .rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE,
    .rights2 = QOV_RIGHT2_RUN | QOV_RIGHT2_SEND_MESSAGE | QOV_RIGHT2_RECEIVE_MESSAGE | QOV_RIGHT2_INVENTORY};

constexpr uint32_t kNotSupportedByHost = 0x11;

// This application never does these, in any role. Left unanswered, they would count as done.
bool IsRefused(uint16_t command) {
    // The range relies on the commands from LOGOFF to LOCK being numbered in a row.
    return (command >= QOV_CMD_LOGOFF && command <= QOV_CMD_LOCK) || command == QOV_CMD_PEER_COMMAND;
}

// Never destroyed: the module's threads call back until the process ends.
const ModuleSettings* settings;

// The try block spans the whole function, because an exception must not unwind into the module.
// One thrown by a handler or a connect request becomes an error code instead.
uint32_t QOV_CALL OnModuleMessage(QovAppMsg* message) try {
    switch (message->command) {
    case QOV_CMD_RIGHTS:
        message->rights = PeerOf(*message).type == PXR_ADDRESS_LOCAL ? kAllRights : settings->peerRights;
        break;
    case QOV_CMD_CONNECT: ConnectByProfile(*message); break;
    case QOV_CMD_CONNECT_TEXT: ConnectByPhonebook(*message); break;
    case QOV_CMD_TRANSPORTS: message->transports[0] = {.name = "TCP", .id = PXR_ADDRESS_TCP}; break;
    default:
        if (settings->onMessage)
            settings->onMessage(*message);
        // Comes after the handler, so a sub-command can still see a refused request, but a value
        // it stored there is overwritten.
        if (IsRefused(message->command))
            message->value = kNotSupportedByHost;
    }
    return 0;
} catch (const std::exception&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace

void StartModule(ModuleSettings wanted) {
    // Set before QovInit(), since the callback reads it without checking for null.
    settings = new ModuleSettings(std::move(wanted));
    SetEnvironmentVariableA("RootConfig", DataFolder().c_str());
    StartConnector();

    QovInitBlock block{.version = QOV_VERSION,
                       .callback = OnModuleMessage,
                       .callbackMask = settings->mask | QOV_MASK_RIGHTS | QOV_MASK_CONNECT,
                       .role = static_cast<uint8_t>(settings->role)};
    Store(block.scriptFolder, FullPath(".\\"));  // names are appended as they are
    Store(block.phonebookFolder, FullPath("."));
    // The two connection masks are added above whatever the sub-command asked for, as the callback
    // has to answer those requests for all of them.
    if (const uint16_t result = QovInit(&block); result != QOV_INIT_OK)
        throw Failure("the module did not start (" + std::to_string(result) + ")");
}

void AwaitHangUps() {
    constexpr ULONGLONG kPatience = 2000;
    // One deadline for all threads together, so the whole wait takes about two seconds at most,
    // however many there are.
    const ULONGLONG deadline = GetTickCount64() + kPatience;

    using Handle = std::unique_ptr<void, decltype(&CloseHandle)>;
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0), CloseHandle);
    THREADENTRY32 entry{.dwSize = sizeof entry};
    for (bool found = Thread32First(snapshot.get(), &entry); found; found = Thread32Next(snapshot.get(), &entry)) {
        // The snapshot covers every process. The calling thread is left out too, as waiting for
        // itself would use up all the time.
        if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId())
            continue;
        // A thread that has ended since the snapshot may no longer open, and is skipped. With 1500
        // ms gone the next wait gets 500; past the deadline, std::min makes it 0, where a plain
        // unsigned subtraction would wrap to a huge wait.
        if (const Handle thread{OpenThread(SYNCHRONIZE, FALSE, entry.th32ThreadID), CloseHandle})
            WaitForSingleObject(thread.get(), static_cast<DWORD>(deadline - std::min(deadline, GetTickCount64())));
    }
}

void Listen(PxrAddress address) {
    if (const uint8_t status = PxrListenOn(&address); status != PXR_OK)
        throw Failure("cannot listen on " + EndpointText(address) + ": " + PxrStatusText(status));
    PrintLine("listening on " + EndpointText(address));
}

PxrAddress PeerOf(const QovAppMsg& message) {
    return std::bit_cast<PxrAddress>(message.peerAddress);
}

std::string DataFolder() {
    const char* const applicationData = std::getenv("APPDATA");
    if (!applicationData)
        throw Failure("APPDATA is not set");
    const std::string folder = std::string(applicationData) + "\\Qov\\";
    // Fails harmlessly when the folder is there already, as on later runs.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

}  // namespace qovhost
