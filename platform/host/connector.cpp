#include "connector.h"

#include <qov/browse.h>
#include <qov/memory.h>
#include <qov/script.h>

#include <fstream>

#include "command_line.h"
#include "message_loop.h"

namespace qovhost {
namespace {

// The module posts this when a script has hung up, and then waits to be told that the session is over.
constexpr UINT kScriptHungUp = WM_APP;

HWND connectorWindow;

void Post(uint32_t window, uint32_t message, QovScriptPost answer, uint8_t failure = 0, const void* block = nullptr) {
    PostMessageA(reinterpret_cast<HWND>(window), message, MAKEWORD(failure, answer), reinterpret_cast<LPARAM>(block));
}

LRESULT CALLBACK ConnectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kScriptHungUp)
        return DefWindowProcA(window, message, wParam, lParam);
    Post(lParam, wParam, QOV_POST_FINISHED);
    return 0;
}

// The module frees the block, and expects one even when the connection failed.
void Connect(const std::string& host, uint32_t window, uint32_t message) {
    auto* const block = static_cast<QovBrowseParams*>(QovMemoryAlloc(sizeof(QovBrowseParams), QOV_MEMORY_RECORD));
    if (!block)
        throw std::bad_alloc();

    const auto endpoint = ParseEndpoint(host);
    const std::string address = endpoint ? AddressText(*endpoint) : host;
    const bool usable = !address.empty() && address.size() < sizeof block->remoteAddress;
    if (usable) {
        Store(block->remoteAddress, address);
        Store(block->remoteName, host);
        block->notifyWindow = connectorWindow;
        block->notifyMessage = kScriptHungUp;
        block->notifyWParam = message;
        block->notifyLParam = window;
    }
    Post(window, message, QOV_POST_CONNECTED, usable ? PXR_OK : PXR_NAME_NOT_FOUND, block);
}

std::string ReadPhonebook(const char* path) {
    std::ifstream file(path);
    for (char line[256]; file.getline(line, sizeof line);) {
        PxrTrim(line);
        if (line[0] != '\0' && line[0] != ';')
            return line;
    }
    return {};
}

}  // namespace

void StartConnector() {
    connectorWindow = CreateMessageWindow("QovHostConnector", ConnectorProc);
}

void ConnectByProfile(const QovAppMsg& request) {
    // For TCP the module hands the script's Name over as the gateway.
    const auto& connect = request.connect;
    Connect(connect.gateway[0] != '\0' ? connect.gateway : connect.host, connect.window, connect.message);
}

void ConnectByPhonebook(const QovAppMsg& request) {
    // A script that named a transport address needs help only to call it again.
    const auto& connect = request.connectText;
    PxrAddress address;
    const bool isAddress = PxrAddressFromText(connect.text, &address);
    Connect(isAddress ? connect.text : ReadPhonebook(connect.text), connect.window, connect.message);
}

}  // namespace qovhost
