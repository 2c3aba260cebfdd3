// Script files on the disk.
#pragma once

#include <optional>
#include <string>

#include "editor/document/script_file.h"

namespace qov {

// What a typed name stands for: with its variables expanded, in the application's script folder unless it says where
// it is, and ending in ".kjs".
std::string FullScriptName(std::string_view typed);

// Nothing when the file cannot be read to its end.
std::optional<LoadedScript> ScriptEditLoadFile(const std::string& path);

// 0 or the system's error, after which the file is as it was.
[[nodiscard]] uint32_t ScriptEditSaveFile(const ScriptDocument& document, const std::string& path);

}  // namespace qov
