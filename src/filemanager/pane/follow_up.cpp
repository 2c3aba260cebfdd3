#include "filemanager/pane/follow_up.h"

#include <utility>

#include "engine/util/text.h"
#include "filemanager/model/folder_path.h"

namespace qov {
namespace {

// A file may be copied under a new name. A folder row only stands for the copy when it has the same name.
bool IsOriginalOf(const RowName& original, const RowName& copy) {
    if (original.IsFolder() != copy.IsFolder())
        return false;
    return !copy.IsFolder() || QovStrCmpI(original.base, copy.base) == 0;
}

}  // namespace

void PaneAddCopiedItem(const BrowsePane& source, std::string_view sourcePath, BrowsePane& target,
                       std::string_view targetPath, std::string& lastFolder) {
    const auto copy = FindRowOnPath(target.Folder(), targetPath);
    if (!copy || (copy->name.IsFolder() && std::exchange(lastFolder, copy->name.base) == copy->name.base))
        return;
    const auto original = FindRowOnPath(source.Folder(), sourcePath);
    auto row = original && IsOriginalOf(original->name, copy->name) ? source.List().Find(original->name) : std::nullopt;

    if (!row) {
        if (target.List().Find(copy->name))
            return;
        row = MakeRowDatedNow(copy->name, {});
    }
    if (row->name.extension != copy->name.extension)
        row->image = target.Icons().ImageFor(copy->name);
    row->name = copy->name;
    target.HoldPainting();
    target.List().Put(*row);
}

void PaneRemovePath(BrowsePane& pane, std::string_view path) {
    const auto row = FindRowOnPath(pane.Folder(), path);
    if (!row || !row->isTheItem)
        return;
    pane.HoldPainting();
    pane.List().PaneRemoveItem(row->name);
}

}  // namespace qov
