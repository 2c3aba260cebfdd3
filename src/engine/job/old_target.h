// The existing file that an incoming one replaces, and from whose blocks a delta transfer builds the new content.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/file.h"
#include "engine/files/names.h"
#include "engine/job/open_files.h"
#include "engine/wire/file_messages.h"

namespace qov {

// When this goes the file is as it was found, unless it has been set aside, replaced or kept as the new one.
class OldTarget {
public:
    OldTarget(const std::string& path, const KJFileEntry& entry, UserContext context);
    ~OldTarget();
    OldTarget(const OldTarget&) = delete;
    OldTarget& operator=(const OldTarget&) = delete;

    uint64_t Size() const { return entry_.size; }

    // Clears the attributes that protect it; the operations below need that.
    [[nodiscard]] DWORD Unprotect();

    [[nodiscard]] DWORD Open();

    // Creates a file beside the open one that looks like it, if the disk has room for `size` bytes and some more.
    [[nodiscard]] DWORD FTJobTempFile(uint64_t size, File& temporary, OpenFileClaim& claim) const;

    // Whether the disk holds `size` bytes once this file is emptied. Also true when the system does not say.
    bool HasRoomInPlaceFor(uint64_t size) const;

    // The next blocks. The batch is empty at the end, or where the file cannot be read.
    DeltaSignaturesMsg FTDeltaSignatures();

    // As many of the `length` bytes at `offset` as suit one piece. They last until the next call.
    [[nodiscard]] DWORD Read(uint64_t offset, uint64_t length, ByteView& bytes);

    // The three ends. The first gives the file a free name beside it, which costs no room, and hands it over open and
    // empty for the new version to be written into; the last is for content that turned out the same.
    [[nodiscard]] DWORD SetAside(File& aside, OpenFileClaim& claim);
    [[nodiscard]] DWORD ReplaceWith(const std::string& temporary, Durability durability);
    [[nodiscard]] DWORD ReplaceWith(File& temporary);
    [[nodiscard]] DWORD FTDeltaKeepTarget(const FileDates& dates, FileAttributes attributes);

private:
    void Close();

    std::string path_;
    KJFileEntry entry_;
    UserContext context_;
    File file_;
    bool unprotected_ = false;
    uint64_t described_ = 0;
    std::vector<uint8_t> piece_;
};

}  // namespace qov
