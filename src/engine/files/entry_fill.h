// Turning what the system tells about a file into an entry.
#pragma once

#include <windows.h>

#include "engine/files/file_time.h"
#include "engine/util/file_entry.h"

namespace qov {

constexpr FileAttributes kSettableAttributes = {FileAttribute::ReadOnly, FileAttribute::Hidden, FileAttribute::System,
                                                FileAttribute::Archive};

// The system has two records with these same fields. The names are left empty.
template <class Record>
KJFileEntry KJFileEntryFill(const Record& record) {
    KJFileEntry entry;
    entry.dates = {ToDateTime(record.ftLastWriteTime), ToDateTime(record.ftCreationTime),
                   ToDateTime(record.ftLastAccessTime)};
    entry.attributes = FileAttributes::fromBits(static_cast<uint8_t>(record.dwFileAttributes)) &
                       (kSettableAttributes | FileAttribute::Folder);
    entry.size.high = record.nFileSizeHigh;
    entry.size.low = record.nFileSizeLow;
    return entry;
}

}  // namespace qov
