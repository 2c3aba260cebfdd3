// Finding a name for a file that is to take a target's place once it is whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/files/names.h"
#include "engine/job/open_files.h"

namespace qov {

// Calls `create` with free names beside `target` until it gives anything but ERROR_FILE_EXISTS, and claims that one.
template <class Create>
[[nodiscard]] DWORD CreateTemporary(const std::string& target, UserContext context, OpenFileClaim& claim,
                                    Create create) {
    constexpr uint32_t kMaxNames = 100;
    DWORD error = ERROR_FILE_EXISTS;
    for (uint32_t attempt = 0; error == ERROR_FILE_EXISTS && attempt < kMaxNames; ++attempt) {
        const std::string name = KJFileTempName(target, attempt);
        // Claiming what a killed process left, however briefly, would hide it from a clone's purge.
        if (KJFileEntry leftover; KJFileLookUp(name, leftover, context) == ERROR_SUCCESS)
            continue;
        claim = OpenFileClaim::FTOpenFileAdd(name, FileUse::Temporary);
        if (claim)
            error = create(name);
    }
    return error;
}

}  // namespace qov
