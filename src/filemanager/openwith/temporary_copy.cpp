#include "filemanager/openwith/temporary_copy.h"

#include <bit>
#include <utility>

#include "common/basics/strings.h"
#include "common/paths/path_table.h"
#include "engine/util/path.h"

namespace qov {
namespace {

// Programs show the path, and the temporary folder's is often made of short names.
std::string LongPath(const std::string& path) {
    char longPath[kPathSize];
    const DWORD length = GetLongPathNameA(path.c_str(), longPath, sizeof longPath);
    return length > 0 && length < sizeof longPath ? longPath : path;
}

}  // namespace

TemporaryCopy::TemporaryCopy(std::string path, std::string remotePath)
    : path_(std::move(path)), remotePath_(std::move(remotePath)) {}

std::optional<TemporaryCopy> TemporaryCopy::Prepare(std::string_view remoteFolder, std::string_view name) {
    const auto temporary = KJGetPathA(KJ_PATH_TEMP);
    for (DWORD number = GetTickCount(); temporary; ++number) {
        const std::string folder = *temporary + Format("Qov%lX", number);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return TemporaryCopy(LongPath(folder).append("\\").append(name), std::string(remoteFolder).append(name));
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return std::nullopt;
}

bool TemporaryCopy::MarkFetched() {
    fetched_ = CurrentStamp();
    return fetched_.has_value();
}

bool TemporaryCopy::IsEdited() const {
    const auto now = CurrentStamp();
    return now && now != fetched_;
}

void TemporaryCopy::Discard() const {
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path_.c_str());
    // The folder stays when the program has saved something else in it.
    RemoveDirectoryA(std::string(QovPathSplitFile(path_).folder).c_str());
}

std::optional<TemporaryCopy::Stamp> TemporaryCopy::CurrentStamp() const {
    // Unlike the module's own dates, these tell apart two writes in one second.
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &file))
        return std::nullopt;
    return Stamp{std::bit_cast<uint64_t>(file.ftLastWriteTime), uint64_t{file.nFileSizeHigh} << 32 | file.nFileSizeLow};
}

}  // namespace qov
