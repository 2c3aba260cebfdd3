// qovhost security-server: a security server with its status sheet.
#include <qov/security.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "commands.h"
#include "message_loop.h"
#include "module.h"

namespace qovhost {
namespace {

// The data-source dialog shows errors itself, and lets the administrator try again.
std::atomic<bool> inSetupDialog;
// Ctrl+C ends the data-source dialog, which then leaves no result.
std::atomic<bool> interrupted;

void PrintChangedRows(std::span<const KvrListRow> rows) {
    static std::mutex mutex;
    static std::map<std::string, std::string> printed;
    const std::scoped_lock lock(mutex);
    for (const KvrListRow& row : rows) {
        if (std::exchange(printed[row.name], row.status) != row.status)
            PrintLine(std::string(row.name) + ": " + row.status);
    }
}

uint32_t QOV_CALL OnServerEvent(KvrCallbackBlock* block) {
    switch (block->command) {
    case KVR_CB_LIST_ROWS: PrintChangedRows({block->x.list.rows, block->x.list.count}); break;
    case KVR_CB_STATUS_CLOSED: Quit(0); break;
    case KVR_CB_SERVER_ERROR:
        if (!inSetupDialog)
            Quit(1);
        break;
    // This application checks no Windows credentials and keeps no long answers; it says so rather than stay silent.
    case KVR_CB_WINNT_CHECK_POST: block->x.check.result = KVR_ERR_WINNT_CHECK; break;
    case KVR_CB_FETCH_DATA: block->result = KVR_ERR_NOT_HANDLED; break;
    }
    return 0;
}

uint32_t Call(KvrSetup& setup, KvrServerCommand command) {
    setup.command = command;
    return KvrServer(&setup);
}

void Check(uint32_t error) {
    if (error)
        throw Failure("the security server failed with " + CodeText(error));
}

void Run(KvrSetup& setup, KvrServerCommand command) {
    Check(Call(setup, command));
}

}  // namespace

int SecurityServer(Arguments& arguments) {
    const PxrAddress address = RequireEndpoint(arguments.Option("--listen").value_or("127.0.0.1:7701"));
    const auto database = arguments.Option("--database");
    KvrSetup setup = {.version = QOV_VERSION, .callback = OnServerEvent};
    Store(setup.name, arguments.RequiredOperand("NAME"));
    arguments.Finish();
    if (setup.name[0] == '\0')
        throw Mistake("NAME is empty");
    if (database)
        Store(setup.dsn, FullPath(*database));

    OnInterrupt([] {
        interrupted = true;
        Quit(0);
    });
    Listen(address);
    Run(setup, KVR_SERVER_INIT);
    if (database) {
        Run(setup, KVR_SERVER_START);
    } else {
        inSetupDialog = true;
        const uint32_t result = Call(setup, KVR_SERVER_DB_SETUP);
        inSetupDialog = false;
        if (!interrupted)
            Check(result);
    }

    int exitCode = 0;
    if (!interrupted && (database || setup.loggedOn)) {
        Run(setup, KVR_SERVER_SHOW_STATUS);
        exitCode = RunMessageLoop();
    }
    Run(setup, KVR_SERVER_STOP);
    UninitKVRData();
    return exitCode;
}

}  // namespace qovhost
