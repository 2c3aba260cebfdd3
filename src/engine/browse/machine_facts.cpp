#include "engine/browse/machine_facts.h"

#include <windows.h>

#include <shellapi.h>

#include "common/basics/fixed_text.h"
#include "common/paths/path_table.h"
#include "engine/app/module_state.h"
#include "engine/files/volumes.h"

namespace qov {
namespace {

// The table is a private one: the process's own must not come to hold this user's folders.
void FTBrowseSpecialFolders(FoldersReply& reply, UserContext user) {
    const Impersonation asUser(user);
    KJPathTable table;
    if (asUser.Error() || !table.BuildA(Role()))
        return;
    const auto find = [&](KJPathId id) {
        const std::string path = table.GetPathA(id, {}, CreateFolder::Yes).value_or("");
        return path.size() < kFolderFieldSize ? path : "";
    };
    reply.folders[FoldersReply::kDesktop] = find(KJ_PATH_DESKTOP);
    reply.folders[FoldersReply::kDocuments] = find(KJ_PATH_PERSONAL);
}

std::string ShellTypeName(const std::string& root, UserContext user) {
    SHFILEINFOA info{};
    if (const Impersonation asUser(user); !asUser.Error())
        SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME);
    return std::string(FieldText(info.szTypeName).substr(0, VolumeRow::kTypeNameSize - 1));
}

VolumeRow DescribeVolume(const DriveRow& drive, UserContext user) {
    const std::string root = DriveRoot(drive.drive);
    const DiskSpace space = KJDiskFreeSpace(root, user).value_or(DiskSpace{});
    const uint64_t total = space.ClusterSize() * space.totalClusters;
    const uint64_t free = space.ClusterSize() * space.freeClusters;
    return {.drive = drive.drive,
            .type = drive.type,
            .totalBytes = total,
            .usedBytes = total - free,
            .freeBytes = free,
            .fileSystem = KJVolumeFileSystem(root, user).substr(0, kDriveNameSize - 1),
            .label = drive.name,
            .typeName = ShellTypeName(root, user)};
}

}  // namespace

FoldersReply FTBrowseFolders(UserContext user) {
    FoldersReply reply{.drives = FTDriveList(user)};
    FTBrowseSpecialFolders(reply, user);
    return reply;
}

VolumesReply FTBrowseVolumes(UserContext user) {
    VolumesReply reply;
    for (const DriveRow& drive : FTDriveList(user))
        reply.volumes.push_back(DescribeVolume(drive, user));
    return reply;
}

}  // namespace qov
