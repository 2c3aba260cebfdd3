#include "engine/files/volumes.h"

#include <winnetwk.h>

#include <algorithm>
#include <array>

#include "common/basics/strings.h"
#include "engine/files/system_call.h"

namespace qov {
namespace {

using NameField = std::array<char, kDriveNameSize>;

std::string ConnectionName(uint16_t drive) {
    const std::string letter = DriveRoot(drive).substr(0, 2);
    NameField name{};
    DWORD size = name.size() - 1;
    return WNetGetConnectionA(letter.c_str(), name.data(), &size) == NO_ERROR ? name.data() : "";
}

std::string DriveName(uint16_t drive, int type, UserContext context) {
    std::string name = type == DRIVE_REMOTE ? ConnectionName(drive) : "";
    if (name.empty() && (type == DRIVE_FIXED || type == DRIVE_RAMDISK || type == DRIVE_REMOTE))
        name = KJVolumeLabel(DriveRoot(drive), context);
    if (!name.empty()) {
        CharLowerBuffA(name.data(), name.size());
        name[0] = AsciiUpper(name[0]);
    }
    return name;
}

}  // namespace

std::string DriveRoot(uint16_t drive) {
    return {static_cast<char>('A' + drive), ':', '\\'};
}

int KJDriveType(uint16_t drive, UserContext context) {
    if (drive >= kDriveCount)
        return -1;
    const Impersonation user(context);
    return user.Error() ? DRIVE_UNKNOWN : static_cast<int>(GetDriveTypeA(DriveRoot(drive).c_str()));
}

std::string KJVolumeLabel(const std::string& root, UserContext context) {
    NameField label{};
    const DWORD error = CallAs(context, [&] {
        return GetVolumeInformationA(root.c_str(), label.data(), label.size() - 1, nullptr, nullptr, nullptr, nullptr,
                                     0);
    });
    return error ? "" : label.data();
}

std::string KJVolumeFileSystem(const std::string& root, UserContext context) {
    NameField name{};
    const DWORD error = CallAs(context, [&] {
        return GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name.data(), name.size() - 1);
    });
    return error ? "" : name.data();
}

std::optional<DiskSpace> KJDiskFreeSpace(const std::string& root, UserContext context) {
    DiskSpace space;
    const DWORD error = CallAs(context, [&] {
        return GetDiskFreeSpaceA(root.c_str(), &space.sectorsPerCluster, &space.bytesPerSector, &space.freeClusters,
                                 &space.totalClusters);
    });
    size_t freeClusters = space.freeClusters;
    if (error || RunFileHook(FileOperation::FreeSpace, root, freeClusters))
        return std::nullopt;
    space.freeClusters = static_cast<DWORD>(std::min<size_t>(freeClusters, space.freeClusters));
    return space;
}

uint8_t KJSystemDrive(UserContext context) {
    std::array<char, MAX_PATH> folder{};
    if (CallAs(context, [&] { return GetSystemDirectoryA(folder.data(), folder.size()); }))
        return 0;
    const char letter = AsciiUpper(folder[0]);
    return letter >= 'A' && letter <= 'Z' ? static_cast<uint8_t>(letter - 'A' + 1) : 0;
}

DriveList FTDriveList(UserContext context) {
    DriveList drives;
    for (uint16_t drive = 0; drive < kDriveCount && drives.size() < kMaxDriveRows; ++drive) {
        if (const int type = KJDriveType(drive, context); type > DRIVE_NO_ROOT_DIR)
            drives.push_back({drive, static_cast<uint16_t>(type), DriveName(drive, type, context)});
    }
    return drives;
}

}  // namespace qov
