// qovhost browse: the file manager, in the Guest role.
#include <windows.h>

#include <qov/browse.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "commands.h"
#include "message_loop.h"
#include "module.h"
#include "script_run.h"
#include "stored_options.h"

namespace qovhost {
namespace {

constexpr UINT kFileManagerGone = WM_APP;
constexpr UINT kWindowCheckMilliseconds = 200;

// What a search of a folder's files answers when there is no such folder. Any other failure leaves it open.
constexpr DWORD kNoSuchFolder[] = {ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_DIRECTORY, ERROR_INVALID_DRIVE,
                                   ERROR_BAD_NETPATH};

struct Folders {
    std::string local, remote;
};

// The folders that were open last, in a profile section for each host.
class FolderHistory {
public:
    explicit FolderHistory(std::string host) : host_(std::move(host)) {}

    Folders Load() const { return {Read("Local"), Read("Remote")}; }

    void Store(const Folders& folders) const {
        WritePrivateProfileStringA(host_.c_str(), "Local", folders.local.c_str(), file_.c_str());
        WritePrivateProfileStringA(host_.c_str(), "Remote", folders.remote.c_str(), file_.c_str());
    }

private:
    std::string Read(const char* key) const {
        char folder[sizeof(QovBrowseParams::localStartPath)];
        GetPrivateProfileStringA(host_.c_str(), key, "", folder, sizeof folder, file_.c_str());
        return folder;
    }

    std::string host_;
    std::string file_ = DataFolder() + "folders.ini";
};

std::string ComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? name : "This computer";
}

BOOL CALLBACK IsHidden(HWND window, LPARAM) {
    return !IsWindowVisible(window);
}

// A script editor that was opened from the file manager may still hold unsaved work.
LRESULT CALLBACK QuitWithLastWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kFileManagerGone && message != WM_TIMER)
        return DefWindowProcA(window, message, wParam, lParam);
    if (EnumThreadWindows(GetCurrentThreadId(), IsHidden, 0))
        Quit(0);
    else
        SetTimer(window, 1, kWindowCheckMilliseconds, nullptr);
    return 0;
}

// A pane that cannot open its first folder opens another one, without a word.
std::string LocalFolder(const std::string& given) {
    const std::string folder = FullPath(given);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw Mistake("--local " + given + ": no such folder");
    return folder;
}

// The remote folder is the Host's, which alone can tell, so a script asks it for the folder's files as the pane would.
// Only a Host that answers that there is no such folder refuses it: one that cannot be asked is the window's to report.
bool HostLacksFolder(const PxrAddress& host, std::string folder) {
    while (folder.ends_with('\\'))
        folder.pop_back();
    const std::atomic<bool> neverInterrupted = false;
    bool lacks = false;
    std::exception_ptr failure;
    std::thread driver([&] {
        try {
            ScriptRun run(neverInterrupted);
            lacks = run.Execute("CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + EndpointText(host) + '"') == kOk &&
                    run.Execute("BROWSE \"" + folder + "\\*.*\"") == kIoError &&
                    std::ranges::find(kNoSuchFolder, run.Slot().exError) != std::end(kNoSuchFolder);
        } catch (...) {
            failure = std::current_exception();
        }
        Quit(0);
    });
    RunMessageLoop();
    driver.join();
    if (failure)
        std::rethrow_exception(failure);
    return lacks;
}

}  // namespace

int Browse(Arguments& arguments) {
    const auto local = arguments.Option("--local");
    const auto remote = arguments.Option("--remote");
    const PxrAddress host = RequireEndpoint(arguments.RequiredOperand("the host's address"));
    arguments.Finish();

    const FolderHistory history(EndpointText(host));
    const Folders last = history.Load();
    QovBrowseParams params{.notifyWindow = CreateMessageWindow("QovHostBrowse", QuitWithLastWindow),
                           .notifyMessage = kFileManagerGone,
                           .localAddress = "QOV-LOCAL"};
    Store(params.remoteAddress, AddressText(host));
    Store(params.localName, ComputerName());
    Store(params.remoteName, EndpointText(host));
    Store(params.localStartPath, local ? LocalFolder(*local) : last.local);
    Store(params.remoteStartPath, remote ? FullPath(*remote) : last.remote);

    // Reported on this thread, while the loop runs.
    std::optional<Folders> shown;
    StartModule({.onMessage = [&](const QovAppMsg& message) {
        if (message.command == QOV_CMD_SAVE_PATHS)
            shown = {message.savePaths.local, message.savePaths.remote};
    }});
    if (remote && HostLacksFolder(host, params.remoteStartPath))
        throw Mistake("--remote " + *remote + ": no such folder on " + EndpointText(host));
    LoadOptions();
    const HWND window = QovBrowseDialog(&params);
    if (!window)
        throw Failure("cannot open the file manager");
    OnInterrupt([window] { PostMessageA(window, WM_CLOSE, 0, 0); });
    const int exitCode = RunMessageLoop();

    StoreOptions();
    if (shown && shown->remote.empty())
        throw Failure("cannot browse " + EndpointText(host) +
                      ": it does not answer, is not paired or grants no rights");
    if (shown)
        history.Store(*shown);
    return exitCode;
}

}  // namespace qovhost
