// Drives and their volumes, as a session's user sees them. Drive 0 is A:.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/launch/impersonation.h"
#include "engine/wire/fields.h"

namespace qov {

constexpr uint16_t kDriveCount = 26;

// As in "C:\".
std::string DriveRoot(uint16_t drive);

// One of the system's DRIVE_ constants: DRIVE_UNKNOWN when the user cannot be taken on. -1 beyond Z:.
int KJDriveType(uint16_t drive, UserContext context);

// Both are empty when they cannot be read.
std::string KJVolumeLabel(const std::string& root, UserContext context);
std::string KJVolumeFileSystem(const std::string& root, UserContext context);

struct DiskSpace {
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;

    uint64_t ClusterSize() const { return uint64_t{sectorsPerCluster} * bytesPerSector; }
};

std::optional<DiskSpace> KJDiskFreeSpace(const std::string& root, UserContext context);

// The drive of the system folder, where A: is 1; 0 when unknown.
uint8_t KJSystemDrive(UserContext context);

// Every drive that exists, with its label or network name, as far as a message holds them.
DriveList FTDriveList(UserContext context);

}  // namespace qov
