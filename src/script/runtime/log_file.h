// The transfer log file. Whoever reads it holds LogFileLock() meanwhile, and so never sees half a run.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/result.h"
#include "script/runtime/transfer_settings.h"

namespace qov {

// The extended error of a log's first line.
constexpr uint32_t kLogVersion = 100;

// The name with its variables expanded and, when it is bare, in the role's configuration folder. Nothing when that
// is too long.
std::optional<std::string> TransferLogPath(std::string_view name);

// Writes one run, unless the settings name no file. The lines are given without their trailing blanks and CR LF.
[[nodiscard]] QovResult ScriptWriteLog(const LogSettings& settings, const std::deque<std::string>& lines);

}  // namespace qov
