// Finding a name for a file that is to take a target's place once it is whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/files/names.h"
#include "engine/job/incoming_file.h"
#include "engine/job/open_files.h"

namespace qov {

// Calls `create` with free names beside `target`, and the attributes that a file gets under such a name, until it gives
// anything but ERROR_FILE_EXISTS, and claims that one.
template <class Create>
[[nodiscard]] DWORD CreateTemporary(const std::string& target, OpenFileClaim& claim, Create create) {
    constexpr uint32_t kMaxNames = 100;
    DWORD error = ERROR_FILE_EXISTS;
    for (uint32_t attempt = 0; error == ERROR_FILE_EXISTS && attempt < kMaxNames; ++attempt) {
        // A name that a killed process left is claimed only while its file refuses to be created, which is too briefly
        // to keep a clone's purge from it.
        const std::string name = KJFileTempName(target, attempt);
        claim = OpenFileClaim::FTOpenFileAdd(name, FileUse::Temporary);
        if (claim)
            error = create(name, kUnfinishedMark);
        if (error == ERROR_FILE_EXISTS)
            claim.FTOpenFileRemove();
    }
    return error;
}

}  // namespace qov
