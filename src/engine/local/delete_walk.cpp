#include "engine/local/delete_walk.h"

#include "engine/app/posters.h"
#include "engine/files/name_rules.h"
#include "engine/files/names.h"
#include "engine/files/search.h"
#include "engine/util/path.h"

namespace qov {

DeleteWalk::DeleteWalk(std::string_view path, bool trees, UserContext context, const PeerAddress& peer)
    : context_(context),
      peer_(peer),
      pattern_(QovPathSplitFile(path).file),
      folders_(QovPathSplitFile(path).folder, context, pattern_),
      files_(Folder(), pattern_, FolderListing::Of::Files, context),
      topIsLink_(trees && (pattern_ == kAllFiles || pattern_ == "*") && LeadsElsewhere(Folder(), context)) {
    if (topIsLink_)
        files_.Close();
}

bool DeleteWalk::FolderIsEmpty() const {
    KJFileEntry entry;
    return topIsLink_ || IsNotFound(FolderListing(Folder(), pattern_, FolderListing::Of::Both, context_).Next(entry));
}

DWORD DeleteWalk::NextFile() {
    const DWORD error = files_.Next(file_);
    return IsNotFound(error) ? ERROR_NO_MORE_FILES : error;
}

QovResult DeleteWalk::Objection(DeleteFlags rules) const {
    if (!rules.has(DeleteFlag::Files))
        return QovResult::FileExists;
    if (file_.attributes.has(FileAttribute::ReadOnly) && !rules.has(DeleteFlag::ReadOnlyFiles))
        return QovResult::ReadOnlyFile;
    if (file_.attributes.has(FileAttribute::Hidden) && !rules.has(DeleteFlag::HiddenFiles))
        return QovResult::HiddenFile;
    if (file_.attributes.has(FileAttribute::System) && !rules.has(DeleteFlag::SystemFiles))
        return QovResult::SystemFile;
    return QovResult::Ok;
}

DWORD DeleteWalk::DeleteCurrentFile() {
    DWORD error = CheckReachable(Folder(), file_.name);
    // The system would delete the file that a link leads to, which may lie anywhere, and cannot take the link alone.
    if (!error && IsFileLink(Folder(), file_.name, context_))
        error = ERROR_NOT_SUPPORTED;
    if (!error)
        error = KJFileForceDelete(CurrentPath(), file_.attributes, context_);
    if (!error)
        ReportDeleted(CurrentPath());
    return error;
}

void DeleteWalk::SkipFolder() {
    files_.Close();
    folders_.Close();
    skipped_ = true;
}

DWORD DeleteWalk::QovDeleteTree() {
    files_.Close();
    if (topIsLink_ && !finished_) {
        finished_ = true;
        if (!skipped_)
            RemoveLink(Folder());
    }
    while (!finished_) {
        KJFileEntry subfolder;
        const DWORD error = folders_.NextSubfolder(subfolder);
        if (IsNotFound(error))
            LeaveFolder();
        else if (error)
            return error;
        else if (!folders_.FoundLink())
            return EnterFolder(subfolder.name);
        else if (IsPlainName(subfolder.name))
            RemoveLink(Folder() + subfolder.name + '\\');
    }
    return ERROR_NO_MORE_FILES;
}

DWORD DeleteWalk::EnterFolder(const std::string& name) {
    const DWORD error = folders_.Enter(name);
    if (!error)
        files_ = FolderListing(Folder(), pattern_, FolderListing::Of::Files, context_);
    return error;
}

void DeleteWalk::LeaveFolder() {
    if (!std::exchange(skipped_, false) && RemoveCurrentFolder(folders_, context_) == ERROR_SUCCESS)
        ReportDeleted(Folder());
    finished_ = !folders_.Leave();
}

void DeleteWalk::RemoveLink(std::string_view folder) const {
    if (KJDirRemove(std::string(WithoutBackslash(folder)), context_) == ERROR_SUCCESS)
        ReportDeleted(folder);
}

void DeleteWalk::ReportDeleted(std::string_view path) const {
    PostUserStatus(peer_, "Deleted : " + std::string(path));
}

}  // namespace qov
