#include "script/runtime/log_file.h"

#include "common/basics/sync.h"
#include "common/paths/path_table.h"
#include "engine/app/module_state.h"
#include "engine/files/error_mode.h"
#include "engine/files/file.h"
#include "engine/log/log_record.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kBytesPerWrite = 256 * kLogLineSize;

bool NamesNoFile(std::string_view name) {
    return name.empty() || EqualsIgnoringCase(name, "NULL") || EqualsIgnoringCase(name, "NONE");
}

// Leaves the position at the file's end.
DWORD OpenLog(const LogSettings& settings, File& file, uint64_t& size) {
    const auto path = TransferLogPath(settings.name);
    if (!path)
        return ERROR_FILENAME_EXCED_RANGE;
    if (!settings.append)
        return KJFileCreate(*path, file, kOwnIdentity);

    if (const DWORD error = KJFileOpenAlways(*path, file, kOwnIdentity))
        return error;
    if (const DWORD error = KJFileGetSize(file, size))
        return error;
    return KJFileSeek(file, 0, SeekFrom::End);
}

DWORD WriteRun(const File& file, bool isNew, const std::string& description, const std::deque<std::string>& lines) {
    std::string text;
    if (isNew)
        text += LogRecordFormat({.type = LogType::LogVersion, .exError = kLogVersion});
    text += LogRecordFormat({.type = LogType::LogWriteOpen, .text = description});

    for (const std::string& line : lines) {
        text.append(line).append(kLogLineSize - kLineEnd.size() - line.size(), ' ').append(kLineEnd);
        if (text.size() < kBytesPerWrite)
            continue;
        if (const DWORD error = KJFileWrite(file, AsBytes(text)))
            return error;
        text.clear();
    }
    text += LogRecordFormat({.type = LogType::LogWriteClose});
    return KJFileWrite(file, AsBytes(text));
}

}  // namespace

std::optional<std::string> TransferLogPath(std::string_view name) {
    const auto path = QovExpandEnv(name);
    if (!path || QovStrChr(*path, '\\') != std::string::npos || path->find(':') != std::string::npos)
        return path;
    return KJGetPathA(Role() == KJ_ROLE_HOST ? KJ_PATH_CONFIG : KJ_PATH_USER_CONFIG, *path);
}

QovResult ScriptWriteLog(const LogSettings& settings, const std::deque<std::string>& lines) {
    if (NamesNoFile(settings.name))
        return QovResult::Ok;

    const std::scoped_lock lock(LogFileLock());
    const NoErrorBoxes unattended;
    File file;
    uint64_t size = 0;
    if (const DWORD error = OpenLog(settings, file, size)) {
        Trace("QOV Error opening log file : %lu", error);
        return QovResult::LogOpenError;
    }
    if (const DWORD error = WriteRun(file, size == 0, settings.description, lines)) {
        Trace("QOV Error writing log file : %lu", error);
        return QovResult::LogWriteError;
    }
    return QovResult::Ok;
}

}  // namespace qov
