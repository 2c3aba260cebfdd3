// Searching folders as a session's user. Results are 0 or a system error.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/basics/owned.h"
#include "common/launch/impersonation.h"
#include "engine/files/file_errors.h"
#include "engine/util/file_entry.h"
#include "engine/util/path.h"

namespace qov {

// A search that is under way. It closes when it goes.
struct FileSearch {
    Owned<HANDLE, FindClose> handle;
    std::string pattern;
    UserContext context = kOwnIdentity;
    bool atLink = false;  // the latest entry is a junction or a symbolic link

    explicit operator bool() const { return static_cast<bool>(handle); }
};

// The system's own search: it yields "." and "..", and also matches short names. A character of a name that the code
// page lacks becomes a question mark, never a look-alike that would name another file.
[[nodiscard]] DWORD KJFileFindFirst(const std::string& pattern, KJFileEntry& entry, FileSearch& search,
                                    UserContext context);
[[nodiscard]] DWORD KJFileFindNext(FileSearch& search, KJFileEntry& entry);
void KJFileFindClose(FileSearch& search);

// The first match only.
[[nodiscard]] DWORD KJFileFindFirst(const std::string& pattern, KJFileEntry& entry, UserContext context);

// Whether the item is a junction or a symbolic link. A folder may have its final backslash.
bool LeadsElsewhere(std::string_view path, UserContext context);

// Whether a file that a search found is a link to another file. Some systems show such a link with no reparse point,
// as the file itself, and then delete or move that file in its place. `folder` ends in its separator, or is empty.
bool IsFileLink(std::string_view folder, std::string_view name, UserContext context);

// The files, or the sub-folders, of one folder whose long names match a pattern.
class FolderListing {
public:
    enum class Of { Files, Folders, Both };

    // `folder` ends in its separator, or is empty. Nothing is read before the first Next().
    FolderListing(std::string_view folder, std::string_view pattern, Of what, UserContext context);

    // ERROR_NO_MORE_FILES at the end, and ever after an error.
    [[nodiscard]] DWORD Next(KJFileEntry& entry);

    bool AtLink() const { return search_.atLink; }

    // Ends the listing early.
    void Close();

private:
    bool FTSkipEntry(const KJFileEntry& entry) const;

    std::string folder_;
    std::string pattern_;
    Of what_;
    UserContext context_;
    FileSearch search_;
    bool started_ = false;
};

// 0 for a folder that could be read and holds nothing, ERROR_DIR_NOT_EMPTY, or why it could not be read.
[[nodiscard]] DWORD CheckFolderEmpty(std::string_view folder, UserContext context);

}  // namespace qov
