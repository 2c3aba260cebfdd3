#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/basics/owned.h"
#include "common/basics/scope_exit.h"
#include "common/basics/sync.h"
#include "common/paths/data_subpath.h"
#include "common/paths/folders.h"
#include "common/paths/path_table.h"
#include "common/threads/thread.h"
#include "support/files.h"

namespace qov {
namespace {

using Path = KJPathBuf<char>;
using testing::EndsWith;
using testing::Optional;

// Null removes the variable.
auto SetVariable(const char* name, const char* value) {
    const Path before = Path::FromEnv(Path(name));
    SetEnvironmentVariableA(name, value);
    return ScopeExit([=] { SetEnvironmentVariableA(name, before.Empty() ? nullptr : before.CStr()); });
}

KJOsInfo System(uint16_t version, bool nt, bool wow64 = false) {
    return {.version = version, .win9x = !nt, .nt = nt, .wow64 = wow64};
}

// Puts a function of the test's in the place of one that this program imports, for as long as it lives. Calls that
// the system libraries make among themselves are not affected.
template <class Function>
class ImportHook {
public:
    ImportHook(const char* library, const char* name, Function* replacement) {
        const auto base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        const auto* nt =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* from = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); from->Name;
             ++from) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + from->Name), library) != 0)
                continue;
            auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->FirstThunk);
            for (auto* entry = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + from->OriginalFirstThunk);
                 entry->u1.AddressOfData; ++entry, ++slot) {
                const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + entry->u1.AddressOfData);
                if (!IMAGE_SNAP_BY_ORDINAL(entry->u1.Ordinal) && lstrcmpA(named->Name, name) == 0)
                    slots_.push_back(reinterpret_cast<Function**>(&slot->u1.Function));
            }
        }
        EXPECT_FALSE(slots_.empty()) << name;
        for (Function** entry : slots_)
            original_ = Swap(entry, replacement);
    }

    ~ImportHook() {
        for (Function** entry : slots_)
            Swap(entry, original_);
    }

    Function* Original() const { return original_; }

private:
    static Function* Swap(Function** entry, Function* function) {
        DWORD protection = 0;
        VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
        Function* const before = std::exchange(*entry, function);
        VirtualProtect(entry, sizeof *entry, protection, &protection);
        return before;
    }

    std::vector<Function**> slots_;
    Function* original_ = nullptr;
};

TEST(Paths, BufferShapesFolders) {
    const struct {
        Path& (Path::*operation)();
        const char* before;
        const char* after;
    } cases[] = {
        {&Path::AddSlash, "C:", "C:"},
        {&Path::AddSlash, "C:\\dir", "C:\\dir\\"},
        {&Path::AddSlash, "", ""},
        {&Path::RemoveSlash, "C:\\", "C:\\"},
        {&Path::RemoveSlash, "\\\\", "\\\\"},
        {&Path::RemoveSlash, "C:\\dir\\", "C:\\dir"},
        {&Path::ToRoot, "C:\\a\\b\\", "C:\\"},
        {&Path::ToRoot, "\\\\s\\share\\a", "\\\\s\\share\\"},
        {&Path::ToRoot, "\\\\s", "\\\\s\\"},
        {&Path::ToRoot, "\\a", "\\"},
        {&Path::ToRoot, "a", "\\"},
        {&Path::Expand, "%QOV_UNSET%x", "x"},
        {&Path::Expand, "100%%", "100%"},
        {&Path::Expand, "a%", "a%"},
        {&Path::Expand, "<%QOV_SET%>%QOV_SET", "<%v%>%v%"},
    };
    const auto variable = SetVariable("QOV_SET", "%v%");
    for (const auto& c : cases)
        EXPECT_EQ((Path(c.before).*c.operation)().Text(), c.after) << c.before;
}

TEST(Paths, BufferKeepsToItsCapacity) {
    KJPathBuf<wchar_t> wide;
    EXPECT_EQ(wide.AppendAnsi(std::string(600, 'a')).AppendUtf8("b").AddSlash().Text(), std::wstring(263, 'a'));
    EXPECT_FALSE(wide.FullPath());
    EXPECT_EQ(wide.Length(), 263u);
    EXPECT_FALSE(wide.SetFolder(MAX_PATH));
    EXPECT_TRUE(wide.Empty());
    EXPECT_EQ(Path().AppendUtf8("\xC3\xA9").AppendUtf32(U"\u00E9").AppendUtf16(L"\u00E9").Text(), "\xE9\xE9\xE9");
}

TEST(Paths, CreatesTreesWithRedirectionOffOnEarlyWow64) {
    static int disabled, reverted;
    KJOsInfo os = System(0x502, true, true);
    os.functions.wow64DisableWow64FsRedirection = [](void**) WINAPI -> BOOL { return ++disabled; };
    os.functions.wow64RevertWow64FsRedirection = [](void*) WINAPI -> BOOL { return ++reverted; };

    const test::TempDir folder;
    EXPECT_TRUE(Path(folder / "x\\\\y\\z\\").CreateTree(os));
    EXPECT_TRUE(folder.Has("x\\y\\z"));
    EXPECT_GT(disabled, 0);
    EXPECT_EQ(reverted, disabled);
    EXPECT_FALSE(Path(folder.Write("file", "") + "\\below\\").CreateTree());
}

TEST(Paths, DataSubpathFollowsTheFamilysRules) {
    const std::string programs = "C:\\Program Files\\";
    const std::string a45(45, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"c:\\PROGRAM FILES\\Maker\\Tool\\", "Maker\\Tool\\"},
        {"D:\\Apps\\Tool\\", "Morvesk Data\\D\\Apps\\Tool\\"},
        {"\\\\server\\share\\", "Morvesk Data\\server\\share\\"},
        {"", "Halvo\\"},
        {programs + std::string(100, 'a') + '\\', std::string(100, 'a') + '\\'},
        {programs + std::string(101, 'a') + '\\', std::string(96, 'a') + "177g\\"},
        {programs + a45 + "\\bbbb\\" + std::string(60, 'c') + "\\end\\",
         a45 + "\\bbbb052c" + std::string(42, 'c') + "\\end\\"},
    };
    for (const auto& [module, subpath] : cases)
        EXPECT_EQ(DataSubpath(Path(module), Path(programs)).Text(), subpath);
}

TEST(Paths, TheProcessTableAnswersOnceARoleIsSetAndCreatesOnlyFolders) {
    EXPECT_FALSE(KJGetPathA(KJ_PATH_TEMP));
    KJPathTableSetRole(KJ_ROLE_GUEST);
    EXPECT_FALSE(KJGetPathA(KJPathId{0}) || KJGetPathA(KJPathId{kPathIdCount}));

    const std::string config = KJGetPathA(KJ_PATH_USER_CONFIG).value();
    EXPECT_TRUE(test::Exists(config));
    EXPECT_EQ(KJGetPathA(KJ_PATH_USER_CONFIG, "QOV.LOG"), config + "QOV.LOG");
    EXPECT_FALSE(test::Exists(config + "QOV.LOG"));
    EXPECT_EQ(KJGetPathA(KJ_PATH_MODULE), test::BuildPath("tests\\"));
    EXPECT_THAT(KJGetPathW(KJ_PATH_DESKTOP, L"x"), Optional(EndsWith(L"\\Desktop\\x")));
    EXPECT_FALSE(test::Exists(KJGetPathA(KJ_PATH_INI_FILE).value()));
    EXPECT_FALSE(test::Exists(KJGetPathA(KJ_PATH_DATA_SUBPATH).value()));

    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) << "still impersonating";
}

TEST(Paths, APrivateTableLeavesTheThreadsImpersonationAlone) {
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    const ScopeExit revert(RevertToSelf);
    EXPECT_EQ(KJGetPathForModuleW(KJ_PATH_DATA_SUBPATH, KJ_ROLE_HOST, L"D:\\Apps\\x\\..\\Tool"),
              L"Morvesk Data\\D\\Apps\\Tool\\");
    UniqueHandle token;
    EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.put()));
}

TEST(Paths, ConfigurationLivesInTheProfilesOrBesideTheModule) {
    const test::TempDir module;
    KJPathTable table;
    const auto path = [&](KJPathId id) { return table.GetPathA(id).value_or("?"); };
    ASSERT_TRUE(table.BuildA(KJ_ROLE_HOST, module.Path()));
    const std::string subpath = path(KJ_PATH_DATA_SUBPATH);
    EXPECT_EQ(path(KJ_PATH_CONFIG), "C:\\ProgramData\\" + subpath);
    EXPECT_EQ(path(KJ_PATH_CACHE), path(KJ_PATH_CONFIG));
    EXPECT_EQ(path(KJ_PATH_USER_CONFIG), path(KJ_PATH_APPDATA) + subpath);
    EXPECT_EQ(path(KJ_PATH_USER_CACHE), path(KJ_PATH_LOCAL_APPDATA) + subpath);
    EXPECT_EQ(path(KJ_PATH_INI_FILE), path(KJ_PATH_WINDOWS) + "Halvo.INI");
    EXPECT_EQ(path(KJ_PATH_STUDENT_DATA), "C:\\Program Files\\Morvesk Data\\Halvo Tutor\\Student\\");
    EXPECT_FALSE(test::Exists(path(KJ_PATH_CONFIG)));

    module.Write("CfgPanel.cpl", "");
    ASSERT_TRUE(table.BuildA(KJ_ROLE_HOST, module.Path()));
    EXPECT_EQ(path(KJ_PATH_USER_CONFIG), module / "Config\\");
    EXPECT_EQ(path(KJ_PATH_USER_CACHE), module / "Cache\\");
    EXPECT_EQ(path(KJ_PATH_INI_FILE), module / "Config\\Halvo.INI");
    table.Reset();
    EXPECT_FALSE(table.GetPathA(KJ_PATH_WINDOWS));
}

TEST(Paths, TheProfileOverridesByRoleOnBothFamilies) {
    const test::TempDir module;
    module.Write("Config\\Halvo.INI", "[HOST]\r\nDataPath=%QOV_SET%\\x\r\n[TEACHER]\r\nCache=E:\\c\r\n");
    const auto variable = SetVariable("QOV_SET", "E:\\caf\xE9");
    for (const KJOsInfo& os : {KJOsProbe(), System(0x40A, false)}) {
        KJPathTable table(os);
        ASSERT_TRUE(table.BuildA(KJRole{7}, module.Path()));
        EXPECT_EQ(table.GetPathA(KJ_PATH_CONFIG), "E:\\caf\xE9\\x\\");
        EXPECT_EQ(table.GetPathW(KJ_PATH_USER_CONFIG), L"E:\\caf\u00E9\\x\\");
        ASSERT_TRUE(table.BuildA(KJ_ROLE_TEACHER, module.Path()));
        EXPECT_EQ(table.GetPathA(KJ_PATH_USER_CACHE), "E:\\c\\");
        EXPECT_EQ(table.GetPathA(KJ_PATH_USER_CONFIG) == module / "Config\\", !os.nt);
    }
}

TEST(Paths, Wow64UsesTheNativeProgramFiles) {
    KJOsInfo os = System(0x601, true, true);
    os.functions.getSystemWow64DirectoryW = [](wchar_t* folder, UINT)
                                                WINAPI -> UINT { return lstrlenW(lstrcpyW(folder, L"C:\\wow")); };
    KJFolders<wchar_t> folders;
    const auto shell = [](KJFolders<wchar_t>& known, HANDLE) {
        known[KJ_PATH_PROGRAM_FILES].AppendUtf16(L"P:\\Programs (x86)");
    };
    ASSERT_TRUE(FindSystemFolders<wchar_t>(folders, os, shell));
    EXPECT_EQ(folders[KJ_PATH_PROGRAM_FILES].Text(), L"P:\\Programs\\");
    EXPECT_EQ(folders[KJ_PATH_SYSTEM].Text(), L"C:\\wow\\");
    EXPECT_EQ(folders[KJ_PATH_NATIVE_SYSTEM].Text(), L"C:\\windows\\Sysnative\\");
}

TEST(Paths, WithoutTheShellFoldersComeFromTheRegistryOrFromCustom) {
    const auto silentShell = [](KJFolders<char>&, HANDLE) {};
    KJFolders<char> folders;
    ASSERT_TRUE(FindSystemFolders<char>(folders, System(0x400, false), silentShell));
    EXPECT_EQ(folders[KJ_PATH_PROGRAM_FILES].Text(), "C:\\Program Files\\");
    EXPECT_EQ(folders[KJ_PATH_COMMON_APPDATA].Text(), "C:\\ProgramData\\");

    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const Path personal = folders[KJ_PATH_PERSONAL].RemoveSlash();
    ASSERT_EQ(RegDeleteKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Personal"), ERROR_SUCCESS);
    const ScopeExit restore([&] {
        RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Personal", REG_SZ, personal.CStr(), personal.Length() + 1);
    });
    const auto profile = SetVariable("USERPROFILE", nullptr);
    const auto temp = SetVariable("TEMP", nullptr);
    const auto tmp = SetVariable("TMP", nullptr);
    const auto tmpdir = SetVariable("TMPDIR", nullptr);
    KJFolders<wchar_t> old;
    ASSERT_TRUE(FindSystemFolders<wchar_t>(old, System(0x333, true), [](KJFolders<wchar_t>&, HANDLE) {}));
    EXPECT_EQ(old[KJ_PATH_PROGRAM_FILES].Text(), L"C:\\Win32App\\");
    EXPECT_EQ(old[KJ_PATH_PERSONAL].Text(), L"C:\\windows\\Profiles\\All Users\\personal\\");
    EXPECT_EQ(Path().AppendUtf16(old[KJ_PATH_DESKTOP].Text()).Text(), folders[KJ_PATH_DESKTOP].Text());
    EXPECT_EQ(old[KJ_PATH_TEMP].Text(), L"C:\\TMP\\");
}

// What the tables do with the current user's keys. Neither the user's own hive nor the default one can be found, so
// that a table falls back on the current user's key.
struct UserKeys {
    static inline Mutex mutex;
    static inline std::map<DWORD, int> releasesByThread;  // of the key that every thread shares
    static inline std::set<HKEY> ownOpen;                 // opened for one thread, and not closed yet
    static inline int ownOpened = 0;
    static inline decltype(&RegCloseKey) close = nullptr;
    static inline decltype(&RegOpenCurrentUser) openOwn = nullptr;
    static inline decltype(&RegOpenKeyExW) open = nullptr;

    static LONG WINAPI Close(HKEY key) {
        {
            const std::scoped_lock lock(mutex);
            if (key == HKEY_CURRENT_USER)
                ++releasesByThread[GetCurrentThreadId()];
            ownOpen.erase(key);
        }
        return close(key);
    }

    static LONG WINAPI OpenOwn(REGSAM access, HKEY* key) {
        const LONG result = openOwn(access, key);
        if (result == ERROR_SUCCESS) {
            const std::scoped_lock lock(mutex);
            ownOpen.insert(*key);
            ++ownOpened;
        }
        return result;
    }

    static LONG WINAPI Open(HKEY root, const wchar_t* name, DWORD options, REGSAM access, HKEY* key) {
        return root == HKEY_USERS ? ERROR_FILE_NOT_FOUND : open(root, name, options, access, key);
    }
};

TEST(Paths, OnlyTheThreadThatOwnsTheProcessViewMakesTheSystemLookTheUserUpAgain) {
    const ImportHook<decltype(RegCloseKey)> close("advapi32.dll", "RegCloseKey", UserKeys::Close);
    const ImportHook<decltype(RegOpenCurrentUser)> openOwn("advapi32.dll", "RegOpenCurrentUser", UserKeys::OpenOwn);
    const ImportHook<decltype(RegOpenKeyExW)> open("advapi32.dll", "RegOpenKeyExW", UserKeys::Open);
    UserKeys::close = close.Original();
    UserKeys::openOwn = openOwn.Original();
    UserKeys::open = open.Original();
    const auto releases = [](DWORD thread) {
        const std::scoped_lock lock(UserKeys::mutex);
        return UserKeys::releasesByThread[thread];
    };

    KJPathTableSetRole(KJ_ROLE_HOST);
    EXPECT_GT(releases(GetCurrentThreadId()), 0);

    // A session's worker builds its own table while the owner may be using the shared key.
    const auto silentShell = [](KJFolders<wchar_t>&, HANDLE) {};
    KJFolders<wchar_t> folders;
    DWORD workerId = 0;
    QovThread worker;
    ASSERT_TRUE(worker.Start([&] {
        workerId = GetCurrentThreadId();
        KJPathTable table;
        EXPECT_TRUE(table.BuildA(KJ_ROLE_HOST));
        EXPECT_TRUE(FindSystemFolders<wchar_t>(folders, KJOsProbe(), silentShell));
    }));
    worker.Join();
    EXPECT_EQ(releases(workerId), 0);
    EXPECT_EQ(UserKeys::ownOpened, 2);
    EXPECT_TRUE(UserKeys::ownOpen.empty());

    wchar_t personal[MAX_PATH] = {};
    DWORD size = sizeof personal;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                           L"Personal", RRF_RT_REG_SZ, nullptr, personal, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(folders[KJ_PATH_PERSONAL].Text(), std::wstring(personal) + L"\\");
}

}  // namespace
}  // namespace qov
