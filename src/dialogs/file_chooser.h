// Asking the user for a file or a folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace qov {

enum class FileDialogMode {
    Open,          // The folder must exist.
    OpenExisting,  // The file must exist.
    Save,          // The folder must exist.
    Folder,        // The answer is the folder's path followed by "\*.*".
};

// Decides the filters, the default extension and the folder to start in.
enum class FileDialogKind { AllFiles, Scripts, Logs, Phonebooks, Programs, Text };

// The chosen path, or nothing when the user cancels. `file` is the name to start with.
std::optional<std::string> FileDialogBrowse(HWND owner, FileDialogMode mode, FileDialogKind kind,
                                            std::string_view file = {});

}  // namespace qov
