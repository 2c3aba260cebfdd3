// A stand-in for the account-manager library. The data source name is the path of its file, a login's first text is
// the password, and a smart card is known by its certificate's fingerprint. There is no account but those in the file.
#include <windows.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>

#include "database.h"

namespace {

// Written by logon and logoff, between which alone the other functions are called.
amlib::Database database;

std::mutex mutex;
std::condition_variable schedulerWake;
bool schedulerToEnd = false;

std::string_view TextOf(std::span<const char> field) {
    return {field.data(), strnlen(field.data(), field.size())};
}

bool Store(std::span<char> field, std::string_view text) {
    if (text.size() >= field.size())
        return false;
    std::fill(std::ranges::copy(text, field.begin()).out, field.end(), '\0');
    return true;
}

}  // namespace

// This library comes and goes with each run of the server, and its copy of OpenSSL with it.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processEnds) {
    if (reason == DLL_PROCESS_DETACH && !processEnds)
        OPENSSL_cleanup();
    return TRUE;
}

QOV_API uint32_t QOV_CALL AmLogon(KvrSetup* setup) try {
    // An exit handler would be called long after its code has been unloaded.
    if (!OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_NO_LOAD_CONFIG, nullptr))
        return KVR_ERR_DB_MEMORY;
    database = {};
    schedulerToEnd = false;
    if (const uint32_t error = database.Load(std::string(TextOf(setup->dsn))))
        return error;
    const auto isThisServer = [&](const auto& name) { return amlib::SameName(TextOf(name), TextOf(setup->name)); };
    if (std::ranges::none_of(database.servers, isThisServer))
        return KVR_ERR_DB_SERVER_UNDEFINED;

    setup->flags = database.logPath.empty() ? 0 : KVR_FLAG_LOGGING;
    setup->serverCount = database.servers.size();
    setup->servers = reinterpret_cast<const char(*)[KVR_NAME_SIZE]>(database.servers.data());
    std::ranges::copy(database.id, setup->serverId);
    Store(setup->publicKey, database.publicKey);
    Store(setup->privateKey, database.privateKey);
    return 0;
} catch (const std::bad_alloc&) {
    return KVR_ERR_DB_MEMORY;
}

QOV_API uint32_t QOV_CALL AmLogoff(KvrSetup* setup) {
    setup->serverCount = 0;
    setup->servers = nullptr;
    database = {};
    return 0;
}

QOV_API uint32_t QOV_CALL AmQuery(KvrLoginArea* login, KvrAnswerTexts* texts) try {
    const KvrLoginParam& param = login->param;
    const bool byCard = param.flags & KVR_LF_SMARTCARD;
    const amlib::Account* const account = byCard ? database.ByName(TextOf(param.gstName))
                                                 : database.Authenticate(TextOf(param.gstName), TextOf(param.gstText1));
    login->result = {};
    if (!account || (byCard && account->certificateHash.empty())) {
        login->result.extendedError = ERROR_LOGON_FAILURE;
        return KVR_ERR_DB_LOGON;
    }
    login->result.rights[0] = account->rights;
    *texts = {account->text.c_str(), ""};
    return 0;
} catch (const std::bad_alloc&) {
    return KVR_ERR_DB_MEMORY;
}

QOV_API uint32_t QOV_CALL AmLog(KvrLogRecord* record) {
    // One record, one line, whatever the sender put into it.
    KvrLogRecord entry = *record;
    std::ranges::replace_if(
        entry.text, [](unsigned char c) { return c != '\0' && c < ' '; }, ' ');

    const std::scoped_lock lock(mutex);
    const std::unique_ptr<FILE, decltype(&fclose)> log(fopen(database.logPath.c_str(), "a"), fclose);
    const bool written = log &&
                         fprintf(log.get(), "%.8s %.5s %u %.*s\n", entry.date, entry.time, entry.kind,
                                 static_cast<int>(sizeof entry.text), entry.text) > 0 &&
                         fflush(log.get()) == 0;
    return written ? 0 : KVR_ERR_DB_TABLE;
}

// The file keeps no record of the servers' states.
QOV_API uint32_t QOV_CALL AmState(const KvrAddress*) {
    return 0;
}

// Nothing is scheduled: the call only lasts until it is told to end.
QOV_API uint32_t QOV_CALL AmScheduler(KvrSetup* setup) {
    std::unique_lock lock(mutex);
    if (!setup) {
        schedulerToEnd = true;
        schedulerWake.notify_all();
    }
    schedulerWake.wait(lock, [] { return schedulerToEnd; });
    return 0;
}

QOV_API uint32_t QOV_CALL AmSmartCardValue(const uint8_t* certificate, uint32_t* value) {
    const amlib::Account* const account = database.ByCertificate(certificate);
    *value = account && !account->upn.empty();
    return 0;
}

QOV_API uint32_t QOV_CALL AmSmartCardVerify(const uint8_t* certificate, uint32_t wantUpn, char* name, uint32_t size,
                                            uint32_t* error) {
    const amlib::Account* const account = database.ByCertificate(certificate);
    const bool named = account && Store({name, size}, wantUpn ? account->upn : account->name);
    return *error = named ? ERROR_SUCCESS : ERROR_LOGON_FAILURE;
}

// The file holds no distinguished names.
QOV_API uint32_t QOV_CALL AmFindDNByUPN(const char*, char*) {
    return FALSE;
}

QOV_API uint32_t QOV_CALL AmFindAccountNameByUPN(const char* upn, char* name) {
    const amlib::Account* const account = database.ByUpn(upn);
    return account && Store({name, KVR_TEXT_SIZE}, account->name);
}

QOV_API uint32_t QOV_CALL AmFindDomainFromUPN(const char* upn, char* domain) {
    const std::string_view text = upn;
    const size_t at = text.find('@');
    return database.ByUpn(text) && at != text.npos && Store({domain, KVR_TEXT_SIZE}, text.substr(at + 1));
}
