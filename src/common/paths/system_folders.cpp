#include <windows.h>

#include <shlobj.h>

#include <string_view>

#include "common/basics/owned.h"
#include "common/paths/folders.h"
#include "common/paths/registry.h"
#include "common/paths/thread_user.h"
#include "common/system/native.h"

namespace qov {
namespace {

constexpr struct {
    KJPathId id;
    int shellNumber;
} kSpecialFolders[] = {
    {KJ_PATH_PROGRAM_FILES, CSIDL_PROGRAM_FILES},
    {KJ_PATH_COMMON_APPDATA, CSIDL_COMMON_APPDATA},
    {KJ_PATH_PERSONAL, CSIDL_PERSONAL},
    {KJ_PATH_DESKTOP, CSIDL_DESKTOPDIRECTORY},
    {KJ_PATH_COMMON_DESKTOP, CSIDL_COMMON_DESKTOPDIRECTORY},
    {KJ_PATH_PROFILE, CSIDL_PROFILE},
    {KJ_PATH_APPDATA, CSIDL_APPDATA},
    {KJ_PATH_LOCAL_APPDATA, CSIDL_LOCAL_APPDATA},
};

constexpr std::string_view kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kMachineFoldersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::string_view kUserFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

template <class Char>
UniqueModule LoadShellLibrary(const KJPathBuf<Char>& systemFolder) {
    for (const std::string_view name : {"shfolder.dll", "shell32.dll"}) {
        for (KJPathBuf<Char> path : {systemFolder, KJPathBuf<Char>()}) {
            if (const HMODULE library = KJLoadLibrary(path.AppendAscii(name).CStr()))
                return UniqueModule(library);
        }
    }
    return {};
}

template <class Char>
bool ReadFolder(KJPathBuf<Char>& folder, UINT(WINAPI* query)(Char*, UINT)) {
    return folder.SetFolder(query(folder.Buffer().data(), MAX_PATH));
}

template <class Char>
bool FindWindowsFolders(KJFolders<Char>& folders, const KJOsInfo& os) {
    const auto nativeSystem = Native<Char>(GetSystemDirectoryA, GetSystemDirectoryW);
    const auto wow64System = Native<Char>(nullptr, os.wow64 ? os.functions.getSystemWow64DirectoryW : nullptr);
    if (!ReadFolder(folders[KJ_PATH_WINDOWS], Native<Char>(GetWindowsDirectoryA, GetWindowsDirectoryW)) ||
        !ReadFolder(folders[KJ_PATH_SYSTEM], wow64System != nullptr ? wow64System : nativeSystem))
        return false;

    KJPathBuf<Char>& native = folders[KJ_PATH_NATIVE_SYSTEM];
    if (!os.wow64)
        native = folders[KJ_PATH_SYSTEM];
    else if (os.version >= kWindows60)
        native.AppendText(folders[KJ_PATH_WINDOWS].Text()).AppendAscii("Sysnative\\");
    else
        ReadFolder(native, nativeSystem);
    return true;
}

// "C:\Program Files (x86)" is the 32-bit twin of the folder that the family uses.
template <class Char>
void DropBracketedEnding(KJPathBuf<Char>& folder) {
    constexpr size_t kShortestTwin = 5;
    const auto text = folder.Text();
    size_t cut = text.rfind('(');
    if (text.size() < kShortestTwin || !text.ends_with(')') || cut == text.npos)
        return;
    while (cut > 0 && static_cast<std::make_unsigned_t<Char>>(text[cut - 1]) <= ' ')
        --cut;
    if (cut > 0 && text.find('\\', cut) == text.npos)
        folder.SetLength(cut);
}

template <class Char>
bool SettleProgramFiles(KJFolders<Char>& folders, const KJOsInfo& os) {
    KJPathBuf<Char>& folder = folders[KJ_PATH_PROGRAM_FILES];
    if (os.wow64)
        DropBracketedEnding(folder);
    if (folder.Empty() && os.nt && os.version < kWindows40)
        folder.AppendText(folders[KJ_PATH_WINDOWS].Text()).ToRoot().AppendAscii("Win32App");
    if (folder.Empty())
        folder = KJRegReadPath<Char>({HKEY_LOCAL_MACHINE, kCurrentVersionKey, "ProgramFilesDir"}, os);
    return !folder.AddSlash().Empty();
}

template <class Char>
void SettleProfileFolders(KJFolders<Char>& folders, HKEY hive, const KJOsInfo& os) {
    using Path = KJPathBuf<Char>;
    const auto machine = [&](std::string_view name) {
        return KJRegReadPath<Char>({HKEY_LOCAL_MACHINE, kMachineFoldersKey, name}, os);
    };
    const auto user = [&](std::string_view name) { return KJRegReadPath<Char>({hive, kUserFoldersKey, name}, os); };
    const auto environment = [](std::string_view name) { return Path::FromEnv(Path::FromAscii(name)); };
    // The shell's answer, or else what the source has under the name, or else the customary place.
    const auto settle = [&](KJPathId id, auto source, std::string_view name, KJPathId base,
                            std::string_view customary) {
        Path& folder = folders[id];
        if (folder.Empty())
            folder = source(name);
        if (folder.Empty())
            folder.AppendText(folders[base].Text()).AppendAscii(customary);
        folder.AddSlash();
    };
    const bool oldNt = os.nt && os.version < kWindows50;
    settle(KJ_PATH_COMMON_APPDATA, machine, "Common AppData", KJ_PATH_WINDOWS, "Profiles\\All Users\\Application Data");
    settle(KJ_PATH_PROFILE, environment, "USERPROFILE", KJ_PATH_WINDOWS, "Profiles\\All Users");
    settle(KJ_PATH_PERSONAL, user, "Personal", KJ_PATH_PROFILE, oldNt ? "personal" : "My Documents");
    settle(KJ_PATH_DESKTOP, user, "Desktop", KJ_PATH_PROFILE, "Desktop");
    settle(KJ_PATH_COMMON_DESKTOP, machine, "Common Desktop", KJ_PATH_WINDOWS, "Profiles\\All Users\\Desktop");
    settle(KJ_PATH_APPDATA, user, "AppData", KJ_PATH_PROFILE, "Application Data");
    settle(KJ_PATH_LOCAL_APPDATA, user, "Local AppData", KJ_PATH_PROFILE, "Local Settings\\Application Data");
    folders[KJ_PATH_COMMON_CACHE_ROOT] = folders[KJ_PATH_COMMON_APPDATA];
}

template <class Char>
KJPathBuf<Char> TempFolder(KJPathBuf<Char> windows) {
    using Path = KJPathBuf<Char>;
    for (const std::string_view name : {"TEMP", "TMP", "TMPDIR"}) {
        if (Path folder = Path::FromEnv(Path::FromAscii(name)); !folder.Empty())
            return folder.AddSlash();
    }
    return windows.ToRoot().AppendAscii("TMP\\");
}

}  // namespace

template <class Char>
void AskShell(KJFolders<Char>& folders, HANDLE token) {
    const UniqueModule library = LoadShellLibrary(folders[KJ_PATH_SYSTEM]);
    HRESULT(WINAPI * query)(HWND, int, HANDLE, DWORD, Char*) = nullptr;
    if (!BindProcedure(query, library.get(), Native<Char>("SHGetFolderPathA", "SHGetFolderPathW")))
        return;
    for (const auto& special : kSpecialFolders) {
        KJPathBuf<Char>& folder = folders[special.id];
        if (query(nullptr, special.shellNumber, token, SHGFP_TYPE_CURRENT, folder.Buffer().data()) == S_OK)
            folder.FixLength();
        else
            folder.Clear();
    }
}

template <class Char>
bool FindSystemFolders(KJFolders<Char>& folders, const KJOsInfo& os, void (*askShell)(KJFolders<Char>&, HANDLE)) {
    const ThreadUser user(os);
    if (!FindWindowsFolders(folders, os))
        return false;
    askShell(folders, user.Token());
    if (!SettleProgramFiles(folders, os))
        return false;
    SettleProfileFolders(folders, user.Hive(), os);
    folders[KJ_PATH_TEMP] = TempFolder(folders[KJ_PATH_WINDOWS]);
    return true;
}

template void AskShell(KJFolders<char>&, HANDLE);
template void AskShell(KJFolders<wchar_t>&, HANDLE);
template bool FindSystemFolders(KJFolders<char>&, const KJOsInfo&, void (*)(KJFolders<char>&, HANDLE));
template bool FindSystemFolders(KJFolders<wchar_t>&, const KJOsInfo&, void (*)(KJFolders<wchar_t>&, HANDLE));

}  // namespace qov
