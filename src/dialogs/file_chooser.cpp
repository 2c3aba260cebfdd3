#include "dialogs/file_chooser.h"

#include <commdlg.h>
#include <rurov.h>
#include <shlobj.h>

#include <algorithm>

#include "common/basics/fixed_text.h"
#include "common/basics/owned.h"
#include "common/paths/path_table.h"
#include "engine/app/module_state.h"
#include "engine/util/path.h"

namespace qov {
namespace {

struct FileTypes {
    std::string_view filter;  // With '@' for each terminator.
    const char* extension;
};

// In the order of FileDialogKind.
constexpr FileTypes kFileTypes[] = {
    {"All Files (*.*)@*.*@@", nullptr},
    {"Halvo Script Files (*.kjs)@*.kjs@All Files (*.*)@*.*@@", "kjs"},
    {"Log Files (*.log)@*.log@All Files (*.*)@*.*@@", "log"},
    {"Halvo Phonebook File (*.kjc)@*.kjc@All Files (*.*)@*.*@@", "kjc"},
    {"Exe Files (*.exe)@*.exe@Com Files (*.com)@*.com@Pif Files (*.pif)@*.pif@Bat Files (*.bat)@*.bat@"
     "All Files (*.*)@*.*@@",
     "exe"},
    {"Rtf Files (*.rtf)@*.rtf@Txt Files (*.txt)@*.txt@All Files(*.*)@*.*@@", "txt"},
};

std::string StartFolder(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::Scripts: return std::string(FieldText(InitBlock().scriptFolder));
    case FileDialogKind::Phonebooks: return std::string(FieldText(InitBlock().phonebookFolder));
    case FileDialogKind::Logs:
        return KJGetPathA(Role() == KJ_ROLE_HOST ? KJ_PATH_CONFIG : KJ_PATH_USER_CONFIG).value_or("");
    default:
        char folder[MAX_PATH] = "";
        PxrCompletePath(folder, sizeof folder);
        return folder;
    }
}

std::optional<std::string> ChooseFolder(HWND owner) {
    BROWSEINFOA request{.hwndOwner = owner, .ulFlags = BIF_RETURNONLYFSDIRS};
    const Owned<LPITEMIDLIST, CoTaskMemFree> choice(SHBrowseForFolderA(&request));
    char path[MAX_PATH];
    if (!choice || !SHGetPathFromIDListA(choice.get(), path))
        return std::nullopt;
    return WithBackslash(path).append(kAllFiles);
}

}  // namespace

std::optional<std::string> FileDialogBrowse(HWND owner, FileDialogMode mode, FileDialogKind kind,
                                            std::string_view file) {
    if (mode == FileDialogMode::Folder)
        return ChooseFolder(owner);

    const FileTypes& types = kFileTypes[static_cast<size_t>(kind)];
    std::string filter(types.filter);
    std::ranges::replace(filter, '@', '\0');
    const std::string folder = StartFolder(kind);
    char path[MAX_PATH] = "";
    if (!CopyText(path, file))
        path[0] = '\0';

    OPENFILENAMEA request{.lStructSize = OPENFILENAME_SIZE_VERSION_400A,
                          .hwndOwner = owner,
                          .lpstrFilter = filter.c_str(),
                          .lpstrFile = path,
                          .nMaxFile = sizeof path,
                          .lpstrInitialDir = folder.c_str(),
                          .Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_LONGNAMES,
                          .lpstrDefExt = types.extension};
    if (mode == FileDialogMode::OpenExisting)
        request.Flags |= OFN_FILEMUSTEXIST;
    if (!(mode == FileDialogMode::Save ? GetSaveFileNameA : GetOpenFileNameA)(&request))
        return std::nullopt;
    return path;
}

}  // namespace qov
