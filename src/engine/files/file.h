// Opening, reading and writing files as a session's user. Results are 0 or a system error.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "common/basics/bytes.h"
#include "common/basics/owned.h"
#include "common/launch/impersonation.h"
#include "engine/files/file_errors.h"
#include "engine/util/file_entry.h"

namespace qov {

// An open file, which remembers the user who opened it. It closes when it goes.
struct File {
    UniqueHandle handle;
    std::string path;
    UserContext context = kOwnIdentity;

    explicit operator bool() const { return static_cast<bool>(handle); }
};

enum class FileAccess {
    Read,
    ReadWrite,
    ReadAndSetTimes,  // plain reading where the user may not set times
    Renamable,        // reading and writing, and KJFileRename
};

// Each of these first closes what `file` held.

// An existing file that others may read meanwhile; and one that they may also write.
[[nodiscard]] DWORD KJFileOpenRead(const std::string& path, File& file, FileAccess access, UserContext context);
[[nodiscard]] DWORD KJFileOpenShared(const std::string& path, File& file, FileAccess access, UserContext context);

// For reading and writing, shared with nobody. An existing file makes the first fail, is kept by the second and is
// emptied by the third. The first gives a new file `attributes` beside the archive attribute.
[[nodiscard]] DWORD KJFileCreateNew(const std::string& path, File& file, UserContext context,
                                    FileAttributes attributes = {});
[[nodiscard]] DWORD KJFileOpenAlways(const std::string& path, File& file, UserContext context);
[[nodiscard]] DWORD KJFileCreate(const std::string& path, File& file, UserContext context);

// As KJFileCreateNew, with the access list of the open file `model`, and its attributes unless `attributes` are given.
[[nodiscard]] DWORD KJFileCreateLike(const std::string& path, File& file, const File& model,
                                     FileAttributes attributes = {});

// Fewer bytes than asked for are no error for the first, and ERROR_HANDLE_EOF for the second.
[[nodiscard]] DWORD KJFileRead(const File& file, std::span<uint8_t> buffer, size_t& read);
[[nodiscard]] DWORD KJFileReadExact(const File& file, std::span<uint8_t> buffer);

// 0 only when every byte was written.
[[nodiscard]] DWORD KJFileWrite(const File& file, ByteView bytes);

// Returns when what was written is on the disk.
[[nodiscard]] DWORD KJFileFlush(const File& file);

enum class SeekFrom : DWORD { Begin = FILE_BEGIN, Current = FILE_CURRENT, End = FILE_END };
[[nodiscard]] DWORD KJFileSeek(const File& file, int64_t distance, SeekFrom from = SeekFrom::Begin);
[[nodiscard]] DWORD KJFileTell(const File& file, uint64_t& position);
[[nodiscard]] DWORD KJFileGetSize(const File& file, uint64_t& size);
[[nodiscard]] DWORD KJFileSetEnd(const File& file);

[[nodiscard]] DWORD KJFileGetTimes(const File& file, FileDates& dates);

// A date that is all zero, or impossible, stays as it is.
DWORD KJFileSetTimes(const File& file, const FileDates& dates);

// As KJFileSetTimes, and in the same step exactly those of `attributes` that KJFileSetAttributes sets.
[[nodiscard]] DWORD KJFileSetTimesAndAttributes(const File& file, const FileDates& dates, FileAttributes attributes);

// Fails only when nothing is open.
DWORD KJFileClose(File& file);

enum class IfExists { Fail, Replace };

// Gives the open file the name `to`, on the same volume, in one step. The file must come from KJFileCreateNew or
// KJFileCreateLike, which open it for that, or be opened as FileAccess::Renamable.
[[nodiscard]] DWORD KJFileRename(File& file, const std::string& to, IfExists ifExists);

// Sets the dates as far as the file system allows, closes the file and sets its attributes.
[[nodiscard]] DWORD KJFileFinish(File& file, const FileDates& dates, FileAttributes attributes);

}  // namespace qov
