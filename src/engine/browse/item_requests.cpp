#include "engine/browse/item_requests.h"

#include <tuple>

#include "engine/files/names.h"
#include "engine/files/search.h"
#include "engine/job/file_system_path.h"
#include "engine/util/path.h"

namespace qov {
namespace {

// A pane joins a row's name and extension with a dot, even when the extension is none or only marks a folder.
std::string_view ItemName(std::string_view name) {
    constexpr std::string_view kFolderMark = "<DIR>";
    if (name.ends_with(kFolderMark))
        name.remove_suffix(kFolderMark.size());
    if (name.size() > 1 && name.ends_with('.'))
        name.remove_suffix(1);
    return name;
}

PropsReply Describe(const std::string& path, UserContext user) {
    KJFileEntry item;
    if (KJFileFindFirst(path, item, user) != ERROR_SUCCESS)
        return {};
    // These texts are only shown.
    const auto cut = [](std::string_view text, size_t field) { return std::string(text.substr(0, field - 1)); };
    return {.folder = cut(QovPathSplitFile(path).folder, kFolderFieldSize),
            .name = cut(item.name, kNameFieldSize),
            .shortName = cut(item.shortName, kNameFieldSize),
            .size = item.size,
            .attributes = item.attributes.without(FileAttribute::Folder),
            .dates = item.dates};
}

}  // namespace

PropsReply FTBrowseProps(const std::string& folder, const PropsRequest& request, bool mayWrite, UserContext user) {
    const std::string path = folder + std::string(ItemName(request.name));
    if (!IsFileSystemPath(path))
        return {};
    if (request.attributes == kNoAttributes)
        return Describe(path, user);
    if (mayWrite)
        std::ignore = KJFileSetAttributes(path, request.attributes, user);  // The reply has no room for an error.
    return {};
}

DWORD FTBrowseMkDir(const MkDirRequest& request, UserContext user) {
    return IsFileSystemPath(request.path) ? KJDirCreate(request.path, user) : ERROR_INVALID_NAME;
}

DWORD FTBrowseRename(const RenameRequest& request, UserContext user) {
    if (!IsFileSystemPath(request.oldPath) || !IsFileSystemPath(request.newPath))
        return ERROR_INVALID_NAME;
    return KJFileMove(request.oldPath, request.newPath, user);
}

}  // namespace qov
