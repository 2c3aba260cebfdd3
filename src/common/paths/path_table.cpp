#include "common/paths/path_table.h"

#include <tuple>
#include <variant>

#include "common/paths/folders.h"
#include "common/paths/thread_user.h"
#include "common/text/code_page.h"

namespace qov {
namespace {

constexpr size_t kMaxUnitsPerUnit = 3;

// Never destroyed: workers may still ask for a folder while the process ends.
KJPathTable& ProcessTable() {
    static KJPathTable& table = *std::make_unique<KJPathTable>().release();
    return table;
}

bool NamesFolder(KJPathId id) {
    return id != KJ_PATH_DATA_SUBPATH && id != KJ_PATH_INI_FILE;
}

}  // namespace

struct KJPathTable::Folders {
    std::variant<KJFolders<char>, KJFolders<wchar_t>> native;

    template <class Given>
    bool KJPathTableBuild(KJRole role, std::basic_string_view<Given> moduleFolder, const KJOsInfo& os) {
        const auto build = [&]<class Char>(KJFolders<Char>& folders) {
            const auto append = Native<Given>(&KJPathBuf<Char>::AppendAnsi, &KJPathBuf<Char>::AppendUtf16);
            return FindSystemFolders(folders, os) &&
                   FindFamilyFolders(folders, role, (KJPathBuf<Char>().*append)(moduleFolder), os);
        };
        return os.nt ? build(native.emplace<KJFolders<wchar_t>>()) : build(native.emplace<KJFolders<char>>());
    }

    template <class Char>
    std::optional<std::basic_string<Char>> Get(KJPathId id, std::basic_string_view<Char> suffix, CreateFolder create,
                                               const KJOsInfo& os) {
        const auto get = [&]<class Own>(KJFolders<Own>& folders) -> std::optional<std::basic_string<Char>> {
            if (id >= folders.size() || folders[id].Empty())
                return std::nullopt;
            if (create == CreateFolder::Yes && NamesFolder(id))
                folders[id].CreateTree(os);
            std::basic_string<Char> path(folders[id].Length() * kMaxUnitsPerUnit + 1, Char{});
            path.resize(Native<Own>(KJTextFromAnsi<Char>, KJTextFromUtf16<Char>)(path, folders[id].Text()));
            return path.append(suffix);
        };
        return std::visit(get, native);
    }
};

KJPathTable::KJPathTable(const KJOsInfo& os) : os_(os), folders_(std::make_unique<Folders>()) {}

KJPathTable::~KJPathTable() = default;

bool KJPathTable::BuildA(KJRole role, std::string_view moduleFolder) {
    const KJLockGuard guard(lock_);
    return folders_->KJPathTableBuild(role, moduleFolder, os_);
}

bool KJPathTable::BuildW(KJRole role, std::wstring_view moduleFolder) {
    const KJLockGuard guard(lock_);
    return folders_->KJPathTableBuild(role, moduleFolder, os_);
}

void KJPathTable::Reset() {
    const KJLockGuard guard(lock_);
    folders_->native.emplace<KJFolders<char>>();
}

std::optional<std::string> KJPathTable::GetPathA(KJPathId id, std::string_view suffix, CreateFolder create) {
    const KJLockGuard guard(lock_);
    return folders_->Get(id, suffix, create, os_);
}

std::optional<std::wstring> KJPathTable::GetPathW(KJPathId id, std::wstring_view suffix, CreateFolder create) {
    const KJLockGuard guard(lock_);
    return folders_->Get(id, suffix, create, os_);
}

void KJPathTableSetRole(KJRole role) {
    ThreadUser::OwnProcessView();
    std::ignore = ProcessTable().BuildA(role);  // what was found before a failure is still of use
}

std::optional<std::string> KJGetPathA(KJPathId id, std::string_view suffix) {
    return ProcessTable().GetPathA(id, suffix, CreateFolder::Yes);
}

std::optional<std::wstring> KJGetPathW(KJPathId id, std::wstring_view suffix) {
    return ProcessTable().GetPathW(id, suffix, CreateFolder::Yes);
}

std::optional<std::string> KJGetPathForModuleA(KJPathId id, KJRole role, std::string_view moduleFolder) {
    KJPathTable table;
    return table.BuildA(role, moduleFolder) ? table.GetPathA(id) : std::nullopt;
}

std::optional<std::wstring> KJGetPathForModuleW(KJPathId id, KJRole role, std::wstring_view moduleFolder) {
    KJPathTable table;
    return table.BuildW(role, moduleFolder) ? table.GetPathW(id) : std::nullopt;
}

}  // namespace qov
