#include "securityserver/protocol/texts.h"

#include "common/basics/strings.h"

namespace qov {
namespace {

constexpr KvrStateTexts kStates[] = {
    {"Unknown.", {"", "Unknown.", ""}},
    {"Not Initialized.", {"", "Not Initialized.", ""}},
    {"Opening Database.", {"", "Opening Database.", ""}},
    {"Browsing for other Security Servers.", {"Browsing for other Security Servers.", "", "Please Wait."}},
    {"Security Server running.", {"", "Security Server running.", ""}},
    {"Security Server not running.", {"", "Security Server not running.", ""}},
    {"Security Server NOT running.", {"Security Server NOT running.", "", ""}},
};
constexpr KvrStateTexts kInvalidState = {"INVALID STATE.", {"INVALID STATE.", "INVALID STATE.", "INVALID STATE."}};

constexpr struct {
    uint32_t code;
    const char* text;
} kErrors[] = {
    {KVR_ERR_INVALID_VERSION, "Invalid version."},
    {KVR_ERR_INVALID_COMMAND, "Invalid command."},
    {KVR_ERR_INVALID_STATE, "Invalid state."},
    {KVR_ERR_MEMORY, "Memory error."},
    {KVR_ERR_SEMAPHORE, "Semaphore allocation error."},
    {KVR_ERR_THREAD, "Thread error."},
    {KVR_ERR_COMMUNICATION, "Communication Error."},
    {KVR_ERR_NOT_LISTED, "Security Server list mismatch."},
    {KVR_ERR_PEER_NOT_LISTED, "Security Server list mismatch."},
    {KVR_ERR_KILLED, "Security Server terminated by other Security Server."},
    {KVR_ERR_CONNECTION_LOST, "Connection lost."},
    {KVR_ERR_DB_LOAD, "Error loading Database dll."},
    {KVR_ERR_DB_ENTRY, "Error loading Database dll."},
    {KVR_ERR_DB_LOGON, "Logon error, check DSN, User ID and Password."},
    {KVR_ERR_DB_TABLE, "Database table error."},
    {KVR_ERR_DB_NO_SERVERS, "No Servers defined in database."},
    {KVR_ERR_DB_NO_PUBLIC_KEY, "No Public Key defined in database."},
    {KVR_ERR_DB_SERVER_UNDEFINED, "Server not defined in database."},
    {KVR_ERR_DB_MEMORY, "Memory error."},
};
constexpr char kUnknownError[] = "Unknown error";

}  // namespace

const KvrStateTexts& KvrStateRow(uint16_t state) {
    return state < std::size(kStates) ? kStates[state] : kInvalidState;
}

const char* KvrErrorRow(uint32_t code) {
    for (const auto& row : kErrors) {
        if (row.code == code)
            return row.text;
    }
    return kUnknownError;
}

std::string KvrErrorText(uint32_t code) {
    const std::string_view text = KvrErrorRow(code);
    return text == kUnknownError ? Format("%s : 0x%x.", kUnknownError, code) : std::string(text);
}

std::string KvrEntryStatusText(const KvrAddress& server) {
    if (server.state == KVR_STATE_ERROR)
        return Format("%s : %s", "Error", KvrErrorRow(server.error));
    return KvrStateRow(server.state).list;
}

bool KvrEntryIsActive(const KvrAddress& server) {
    return server.state == KVR_STATE_BROWSING || server.state == KVR_STATE_RUNNING;
}

}  // namespace qov
