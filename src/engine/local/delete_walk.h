// The steps of a deletion, which a delete job runs straight through and a pane's dialogue interrupts with questions.
//
// In each folder: NextFile() until none is left, with Objection() and DeleteCurrentFile() for each. For a whole tree,
// QovDeleteTree() then moves to the next folder. Whatever goes is reported to the application as a status line.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "engine/files/folder_walk.h"
#include "engine/log/result.h"
#include "engine/util/peer_address.h"
#include "engine/wire/flags.h"

namespace qov {

class DeleteWalk {
public:
    // `path` is a folder and a name or pattern, which also picks the sub-folders. With `trees`, a link that is named
    // as the folder to empty is not followed: only the link goes.
    DeleteWalk(std::string_view path, bool trees, UserContext context, const PeerAddress& peer);

    // The current folder, with its backslash.
    const std::string& Folder() const { return folders_.Folder(); }
    const std::string& Pattern() const { return pattern_; }

    // Whether nothing in the current folder matches the pattern.
    bool FolderIsEmpty() const;

    // 0, ERROR_NO_MORE_FILES, or why the folder cannot be read. The call after an error gives ERROR_NO_MORE_FILES.
    [[nodiscard]] DWORD NextFile();

    const KJFileEntry& CurrentFile() const { return file_; }
    std::string CurrentPath() const { return Folder() + file_.name; }

    // What speaks against deleting the file under these rules: FileExists, ReadOnlyFile, HiddenFile, SystemFile, or Ok.
    QovResult Objection(DeleteFlags rules) const;

    // A file that is a link to another file fails with ERROR_NOT_SUPPORTED and stays, with what it leads to.
    [[nodiscard]] DWORD DeleteCurrentFile();

    // Leaves the current folder and all below it alone.
    void SkipFolder();

    // Enters the next sub-folder and returns 0, removing on the way each folder that is finished and empty; the
    // folder of the path goes last. Links are removed, not entered. ERROR_NO_MORE_FILES when the whole tree is done.
    // Any other error is about a folder that is left out, and the next call goes on behind it.
    [[nodiscard]] DWORD QovDeleteTree();

private:
    DWORD EnterFolder(const std::string& name);
    void LeaveFolder();
    void ReportDeleted(std::string_view path) const;
    void RemoveLink(std::string_view folder) const;

    UserContext context_;
    PeerAddress peer_;
    std::string pattern_;
    FolderWalk folders_;
    FolderListing files_;
    KJFileEntry file_;
    bool topIsLink_;
    bool skipped_ = false;  // the current folder
    bool finished_ = false;
};

}  // namespace qov
