#include "filemanager/model/folder_path.h"

#include "engine/util/text.h"

namespace qov {

bool SameFolder(std::string_view a, std::string_view b) {
    return QovStrCmpI(a, b) == 0;
}

bool StartsWithPath(std::string_view path, std::string_view start) {
    return SameFolder(path.substr(0, start.size()), start);
}

std::string DriveRoot(char letter) {
    return {letter, ':', '\\'};
}

std::optional<std::string> ParentFolder(std::string_view folder) {
    const size_t separator = QovStrRChr(folder.substr(0, folder.size() - 1), '\\');
    if (separator == folder.npos)
        return std::nullopt;
    return std::string(folder.substr(0, separator + 1));
}

std::optional<std::string> FolderOfRow(std::string_view folder, const RowName& name) {
    if (name.IsParent())
        return ParentFolder(folder);
    return std::string(folder) + name.base + '\\';
}

std::optional<RowOnPath> FindRowOnPath(std::string_view folder, std::string_view path) {
    if (folder.empty() || !StartsWithPath(path, folder))
        return std::nullopt;
    const std::string_view below = path.substr(folder.size());
    const size_t separator = QovStrChr(below, '\\');
    const std::string_view name = below.substr(0, separator);
    if (!IsRowName(name))
        return std::nullopt;
    if (separator == below.npos)
        return RowOnPath{RowName::OfFile(name), true};
    return RowOnPath{RowName::OfFolder(name), separator == below.size() - 1};
}

}  // namespace qov
