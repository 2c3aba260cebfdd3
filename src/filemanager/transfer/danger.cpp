#include "filemanager/transfer/danger.h"

#include "common/basics/strings.h"
#include "engine/util/path.h"
#include "filemanager/model/folder_path.h"
#include "zwl/message_box.h"

namespace qov {
namespace {

std::optional<Danger> DangerAt(std::string_view path, bool clone, std::string_view windowsFolder) {
    // Like the Windows folder, variables are taken to be the same on both machines.
    const std::string expanded = QovExpandEnv(path).value_or(std::string(path));
    const std::string folder = FullFolder(QovPathSplitFile(expanded).folder).value_or("");
    const bool isRoot = !folder.empty() && folder == DriveRoot(folder.front());
    const bool holdsWindows =
        isRoot ? StartsWithPath(windowsFolder, folder) : SameFolder(folder, WithBackslash(windowsFolder));
    if (!isRoot && !holdsWindows)
        return std::nullopt;

    const char* toSystem = clone ? "This will irreversibly remove your operating system. You will not be able to "
                                   "restart the target PC after this."
                                 : "This may change your operating system, so your PC cannot be restarted.";
    const char* toDisk = clone ? "This will irreversibly remove the contents of the entire disk."
                               : "This may replace the contents of the entire disk.";
    return Danger{Format("Are you sure you want to %s to %s. %s", clone ? "clone" : "synchronize", folder.c_str(),
                         holdsWindows ? toSystem : toDisk),
                  holdsWindows ? ZWL_MB_ERROR : ZWL_MB_WARNING};
}

}  // namespace

std::optional<Danger> BrowseDangerText(const TransferPlan& plan, std::string_view windowsFolder) {
    if (!plan.IsWholeFolder())
        return std::nullopt;
    const bool clone = plan.command == TransferCommand::Clone;
    const auto atTarget = DangerAt(plan.targetPath, clone, windowsFolder);
    return atTarget || clone ? atTarget : DangerAt(plan.sourcePath, clone, windowsFolder);
}

}  // namespace qov
