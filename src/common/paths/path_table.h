// Where the system's well-known folders and the product family's data folders are. Folders end in a backslash.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/paths/path_id.h"
#include "common/system/os_info.h"
#include "common/threads/lock.h"

namespace qov {

// Rebuilds the process-wide table. The calling thread owns the process's view of the current user from then on.
void KJPathTableSetRole(KJRole role);

// A folder of the process-wide table, created if it is missing, with the suffix appended. Nothing for an unknown id
// and before a role is set.
std::optional<std::string> KJGetPathA(KJPathId id, std::string_view suffix = {});
std::optional<std::wstring> KJGetPathW(KJPathId id, std::wstring_view suffix = {});

// A folder as a program of that role in that folder sees it. Nothing is created.
std::optional<std::string> KJGetPathForModuleA(KJPathId id, KJRole role, std::string_view moduleFolder);
std::optional<std::wstring> KJGetPathForModuleW(KJPathId id, KJRole role, std::wstring_view moduleFolder);

enum class CreateFolder : bool { No, Yes };

// The per-user folders are those of the user that the building thread impersonates: to learn a session's folders,
// build a table of your own inside an Impersonation.
class KJPathTable {
public:
    explicit KJPathTable(const KJOsInfo& os = KJOsProbe());
    ~KJPathTable();

    // An empty module folder means the executable's. After a failure the table holds what was found before it.
    [[nodiscard]] bool BuildA(KJRole role, std::string_view moduleFolder = {});
    [[nodiscard]] bool BuildW(KJRole role, std::wstring_view moduleFolder = {});
    void Reset();

    std::optional<std::string> GetPathA(KJPathId id, std::string_view suffix = {},
                                        CreateFolder create = CreateFolder::No);
    std::optional<std::wstring> GetPathW(KJPathId id, std::wstring_view suffix = {},
                                         CreateFolder create = CreateFolder::No);

private:
    struct Folders;

    KJLock lock_;
    const KJOsInfo os_;
    std::unique_ptr<Folders> folders_;
};

}  // namespace qov
