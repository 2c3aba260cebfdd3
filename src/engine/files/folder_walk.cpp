#include "engine/files/folder_walk.h"

#include "engine/files/name_rules.h"
#include "engine/files/names.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr size_t kMaxLevels = 255;

}  // namespace

FolderWalk::FolderWalk(std::string_view top, UserContext context, std::string_view pattern)
    : folder_(top), topLength_(top.size()), pattern_(pattern), context_(context) {
    Push();
}

DWORD FolderWalk::NextSubfolder(KJFileEntry& entry) {
    return levels_.back().subfolders.Next(entry);
}

DWORD FolderWalk::Enter(const std::string& name) {
    if (const DWORD error = CheckReachable(folder_, name))
        return error;
    if (levels_.size() == kMaxLevels)
        return ERROR_FILENAME_EXCED_RANGE;
    folder_ += name + '\\';
    Push();
    return ERROR_SUCCESS;
}

void FolderWalk::Close() {
    levels_.back().subfolders.Close();
}

bool FolderWalk::Leave() {
    if (AtTop())
        return false;
    levels_.pop_back();
    folder_.resize(levels_.back().length);
    return true;
}

void FolderWalk::Push() {
    levels_.push_back({folder_.size(), FolderListing(folder_, pattern_, FolderListing::Of::Folders, context_)});
}

DWORD RemoveCurrentFolder(FolderWalk& walk, UserContext context) {
    walk.Close();
    const std::string path(WithoutBackslash(walk.Folder()));
    if (walk.AtTop() && (path.empty() || path.ends_with(':') || LeadsElsewhere(path, context)))
        return ERROR_CURRENT_DIRECTORY;
    return KJDirRemove(path, context);
}

}  // namespace qov
