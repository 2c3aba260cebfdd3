// A depth-first walk below a folder, one move at a time, in which the caller decides what to enter.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/files/search.h"
#include "engine/util/path.h"

namespace qov {

class FolderWalk {
public:
    // Starts in `top`, which ends in its separator or is empty. Only sub-folders that match `pattern` are found.
    FolderWalk(std::string_view top, UserContext context, std::string_view pattern = kAllFiles);

    // The current folder: whole, and below the top. Each level ends in a backslash.
    const std::string& Folder() const { return folder_; }
    std::string_view Relative() const { return std::string_view(folder_).substr(topLength_); }

    bool AtTop() const { return levels_.size() == 1; }

    // The current folder's next sub-folder, or ERROR_NO_MORE_FILES, or why it cannot be read.
    [[nodiscard]] DWORD NextSubfolder(KJFileEntry& entry);

    // Whether that sub-folder is a junction or a symbolic link, and so leads out of the tree.
    bool FoundLink() const { return levels_.back().subfolders.AtLink(); }

    // Fails, and stays, when the sub-folder is too deep or cannot be reached by its name.
    [[nodiscard]] DWORD Enter(const std::string& name);

    // Stops reading the current folder, so that it can be removed.
    void Close();

    // Back to the parent. False, and no move, at the top.
    bool Leave();

private:
    struct Level {
        size_t length;  // of its path
        FolderListing subfolders;
    };

    void Push();

    std::string folder_;
    size_t topLength_;
    std::string pattern_;
    UserContext context_;
    std::vector<Level> levels_;
};

// Removes the walk's current folder if it is empty. A root, the working folder and a link named as the top stay, with
// ERROR_CURRENT_DIRECTORY.
[[nodiscard]] DWORD RemoveCurrentFolder(FolderWalk& walk, UserContext context);

}  // namespace qov
