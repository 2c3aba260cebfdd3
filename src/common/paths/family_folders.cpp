#include <string_view>

#include "common/paths/data_subpath.h"
#include "common/paths/folders.h"
#include "common/paths/profile.h"
#include "common/paths/registry.h"
#include "common/system/native.h"

namespace qov {
namespace {

constexpr std::string_view kReach = "Morvesk Data\\Halvo Reach\\";
constexpr std::string_view kTutor = "Morvesk Data\\Halvo Tutor\\";

// Below the program files.
constexpr struct {
    KJPathId id;
    std::string_view product;
    std::string_view program;
} kDataFolders[] = {
    {KJ_PATH_CLASS_SERVER_DATA, kTutor, "Class Server\\"},
    {KJ_PATH_STUDENT_DATA, kTutor, "Student\\"},
    {KJ_PATH_TEACHER_DATA, kTutor, "Teacher\\"},
    {KJ_PATH_HOST_DATA, kReach, "Host\\"},
    {KJ_PATH_GATEWAY_DATA, kReach, "Gateway\\"},
    {KJ_PATH_NAME_SERVER_DATA, kReach, "Name Server\\"},
    {KJ_PATH_SECURITY_SERVER_DATA, kReach, "Security Server\\"},
    {KJ_PATH_GUEST_DATA, kReach, "Guest\\"},
    {KJ_PATH_CONNECTION_SERVER_DATA, kReach, "Connection Server\\"},
};

// A place for the program's own files, in a common and a per-user form.
struct Store {
    KJPathId common;
    KJPathId user;
    KJPathId commonRoot;
    KJPathId userRoot;
    std::string_view besideModule;
    std::string_view profileKey;
};

constexpr Store kConfig{KJ_PATH_CONFIG,  KJ_PATH_USER_CONFIG, KJ_PATH_COMMON_APPDATA,
                        KJ_PATH_APPDATA, "Config\\",          "DataPath"};
constexpr Store kCache{KJ_PATH_CACHE,         KJ_PATH_USER_CACHE, KJ_PATH_COMMON_CACHE_ROOT,
                       KJ_PATH_LOCAL_APPDATA, "Cache\\",          "Cache"};

std::string_view SectionOf(KJRole role) {
    switch (role) {
    case KJ_ROLE_GUEST: return "GUEST";
    case KJ_ROLE_STUDENT: return "STUDENT";
    case KJ_ROLE_TEACHER: return "TEACHER";
    default: return "HOST";
    }
}

template <class Char>
KJPathBuf<Char> Below(KJPathBuf<Char> folder, std::string_view ascii) {
    return folder.AppendAscii(ascii);
}

// Empty on failure.
template <class Char>
KJPathBuf<Char> ModuleFolder(KJPathBuf<Char> folder, const KJOsInfo& os) {
    if (folder.Empty()) {
        const DWORD length = KJGetModuleFileName(nullptr, folder.Buffer().data(), MAX_PATH);
        folder.SetLength(length < MAX_PATH ? length : 0);
        folder.SetLength(folder.Text().rfind('\\') + 1);
    }
    return folder.FullPath(os) ? folder.AddSlash() : KJPathBuf<Char>();
}

template <class Char>
bool HasUserProfiles(const KJOsInfo& os) {
    return os.nt || KJRegReadUInt32<Char>({HKEY_LOCAL_MACHINE, "Network\\Logon", "UserProfiles"}, os).value_or(0) != 0;
}

template <class Char>
void PlaceStore(KJFolders<Char>& folders, const Store& store, bool moduleLocal, const KJOsInfo& os) {
    const auto withSubpath = [&](KJPathId root) {
        return KJPathBuf(folders[root]).AppendText(folders[KJ_PATH_DATA_SUBPATH].Text());
    };
    folders[store.common] =
        moduleLocal || !os.nt ? Below(folders[KJ_PATH_MODULE], store.besideModule) : withSubpath(store.commonRoot);
    const bool perUser = !moduleLocal && HasUserProfiles<Char>(os) &&
                         KJStrCmpI(folders[store.userRoot].CStr(), folders[store.commonRoot].CStr()) != 0;
    folders[store.user] = perUser ? withSubpath(store.userRoot) : folders[store.common];
}

template <class Char>
void ApplyOverride(KJFolders<Char>& folders, const Store& store, KJRole role) {
    using Path = KJPathBuf<Char>;
    Path folder;
    folder.SetLength(KJIniGetString(Path::FromAscii(SectionOf(role)).CStr(), Path::FromAscii(store.profileKey).CStr(),
                                    Path().CStr(), folder.Buffer().first(MAX_PATH)));
    if (!folder.Expand().AddSlash().Empty())
        folders[store.common] = folders[store.user] = folder;
}

}  // namespace

template <class Char>
bool FindFamilyFolders(KJFolders<Char>& folders, KJRole role, const KJPathBuf<Char>& moduleFolder, const KJOsInfo& os) {
    for (const auto& data : kDataFolders)
        folders[data.id] = Below(Below(folders[KJ_PATH_PROGRAM_FILES], data.product), data.program);

    const KJPathBuf<Char>& module = folders[KJ_PATH_MODULE] = ModuleFolder(moduleFolder, os);
    if (module.Empty())
        return false;
    folders[KJ_PATH_DATA_SUBPATH] = DataSubpath(module, folders[KJ_PATH_PROGRAM_FILES]);

    // With the control panel beside it, a program keeps everything in its own folder.
    const bool moduleLocal = Below(module, "CfgPanel.cpl").Exists(os);
    KJPathBuf<Char>& iniFile = folders[KJ_PATH_INI_FILE] = Below(Below(module, kConfig.besideModule), kIniFileName);
    if (!moduleLocal && !iniFile.Exists(os))
        iniFile = Below(folders[KJ_PATH_WINDOWS], kIniFileName);

    const KJLockGuard guard(ProfileLock());
    KJIniSetPath(iniFile.CStr());
    for (const Store& store : {kConfig, kCache}) {
        PlaceStore(folders, store, moduleLocal, os);
        ApplyOverride(folders, store, role);
    }
    return true;
}

template bool FindFamilyFolders(KJFolders<char>&, KJRole, const KJPathBuf<char>&, const KJOsInfo&);
template bool FindFamilyFolders(KJFolders<wchar_t>&, KJRole, const KJPathBuf<wchar_t>&, const KJOsInfo&);

}  // namespace qov
