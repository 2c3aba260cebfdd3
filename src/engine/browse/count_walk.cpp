#include "engine/browse/count_walk.h"

#include "engine/util/path.h"

namespace qov {

CountWalk::CountWalk(const CountRequest& request, UserContext user)
    : pattern_(QovPathSplitFile(request.path).file),
      tree_(request.mode == CountMode::Tree),
      user_(user),
      folders_(QovPathSplitFile(request.path).folder, user) {}

void CountWalk::CountFolder() {
    FolderListing files(folders_.Folder(), pattern_, FolderListing::Of::Files, user_);
    for (KJFileEntry file; files.Next(file) == ERROR_SUCCESS;) {
        ++totals_.files;
        totals_.bytes += file.size;
    }
    totals_.status = tree_ && EnterNextFolder() ? CountStatus::Counting : CountStatus::Done;
}

bool CountWalk::EnterNextFolder() {
    do {
        for (KJFileEntry folder; folders_.NextSubfolder(folder) == ERROR_SUCCESS;) {
            if (folders_.Enter(folder.name) == ERROR_SUCCESS)
                return true;
        }
    } while (folders_.Leave());
    return false;
}

}  // namespace qov
