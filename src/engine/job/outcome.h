// How a step of a job turned out.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/log/result.h"

namespace qov {

struct JobOutcome {
    QovResult status = QovResult::Ok;
    uint32_t extended = 0;  // by status: a Windows error, or a number of bytes

    bool Failed() const { return status != QovResult::Ok; }
};

// Ok for no error, DiskFull for a full disk, and `otherwise` for any other.
constexpr JobOutcome FTErrorStatus(DWORD error, QovResult otherwise = QovResult::IoError) {
    if (error == ERROR_SUCCESS)
        return {};
    return {error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? QovResult::DiskFull : otherwise, error};
}

}  // namespace qov
