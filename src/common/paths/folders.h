// Filling a data-path table, in two steps: the system's folders, then the family's, which build on them.
#pragma once

#include <windows.h>

#include <array>

#include "common/paths/path_buf.h"
#include "common/paths/path_id.h"

namespace qov {

// By KJPathId; empty where the folder is not known.
template <class Char>
using KJFolders = std::array<KJPathBuf<Char>, kPathIdCount>;

// Enters the special folders that the shell knows for a token's user, without their backslashes.
template <class Char>
void AskShell(KJFolders<Char>& folders, HANDLE token);

// For the user that the thread acts for. What the shell does not know comes from the registry or from custom.
template <class Char>
[[nodiscard]] bool FindSystemFolders(KJFolders<Char>& folders, const KJOsInfo& os,
                                     void (*askShell)(KJFolders<Char>&, HANDLE) = AskShell<Char>);

// An empty module folder means the executable's. Points the process's profile at the file found.
template <class Char>
[[nodiscard]] bool FindFamilyFolders(KJFolders<Char>& folders, KJRole role, const KJPathBuf<Char>& moduleFolder,
                                     const KJOsInfo& os);

}  // namespace qov
