#include "engine/files/names.h"

#include "common/basics/strings.h"
#include "engine/files/entry_fill.h"
#include "engine/files/system_call.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr std::string_view kTempExtension = ".TMP";
// At least so many hexadecimal digits of the clock.
constexpr int kTempDigits = 7;

DWORD Move(const std::string& from, const std::string& to, DWORD flags, Durability durability, UserContext context) {
    if (from.size() >= kWorkingPathSize)
        return kBadFileArgument;
    if (durability == Durability::OnDisk) {
        size_t noLength = 0;
        if (const DWORD error = RunFileHook(FileOperation::Flush, to, noLength))
            return error;
        flags |= MOVEFILE_WRITE_THROUGH;
    }
    return CallOnPath(FileOperation::Move, to, context, [&] { return MoveFileExA(from.c_str(), to.c_str(), flags); });
}

// The text before the last backslash.
std::string ParentOf(const std::string& path) {
    const size_t end = QovStrRChr(path, '\\');
    return end == path.npos ? std::string() : path.substr(0, end);
}

bool IsFolder(const std::string& path, UserContext context) {
    KJFileEntry entry;
    return KJFileLookUp(path + '\\', entry, context) == ERROR_SUCCESS && entry.IsFolder();
}

}  // namespace

DWORD KJFileLookUp(const std::string& path, KJFileEntry& entry, UserContext context) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    const DWORD error = CallOnPath(FileOperation::LookUp, path, context,
                                   [&] { return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data); });
    if (!error)
        entry = KJFileEntryFill(data);
    return error;
}

DWORD KJFileSetAttributes(const std::string& path, FileAttributes attributes, UserContext context) {
    const DWORD bits = (attributes & kSettableAttributes).bits();
    return CallOnPath(FileOperation::SetAttributes, path, context,
                      [&] { return SetFileAttributesA(path.c_str(), bits ? bits : FILE_ATTRIBUTE_NORMAL); });
}

DWORD KJFileDelete(const std::string& path, UserContext context) {
    return CallOnPath(FileOperation::Delete, path, context, [&] { return DeleteFileA(path.c_str()); });
}

DWORD KJFileForceDelete(const std::string& path, FileAttributes attributes, UserContext context) {
    const bool unlocked =
        attributes.has(FileAttribute::ReadOnly) && KJFileSetAttributes(path, {}, context) == ERROR_SUCCESS;
    const DWORD error = KJFileDelete(path, context);
    if (error && unlocked)
        static_cast<void>(KJFileSetAttributes(path, attributes, context));
    return error;
}

DWORD KJFileMove(const std::string& from, const std::string& to, UserContext context, Durability durability) {
    return Move(from, to, MOVEFILE_COPY_ALLOWED, durability, context);
}

DWORD KJFileReplace(const std::string& from, const std::string& to, UserContext context, Durability durability) {
    return Move(from, to, MOVEFILE_REPLACE_EXISTING, durability, context);
}

DWORD KJDirCreate(const std::string& path, UserContext context) {
    return CallOnPath(FileOperation::CreateFolder, path, context,
                      [&] { return CreateDirectoryA(path.c_str(), nullptr); });
}

DWORD KJDirRemove(const std::string& path, UserContext context) {
    return CallOnPath(FileOperation::RemoveFolder, path, context, [&] { return RemoveDirectoryA(path.c_str()); });
}

DWORD FTMakeFolders(const std::string& path, UserContext context) {
    const std::string folder = ParentOf(path);
    if (folder.empty())
        return ERROR_SUCCESS;
    DWORD error = KJDirCreate(folder, context);
    if (error == ERROR_PATH_NOT_FOUND) {
        error = FTMakeFolders(folder, context);
        if (!error)
            error = KJDirCreate(folder, context);
    }
    return error && IsFolder(folder, context) ? ERROR_SUCCESS : error;
}

std::string KJFileTempName(std::string_view path, uint32_t attempt) {
    const std::string folder = ParentOf(std::string(path));
    return Format("%s\\%.*X%s", folder.empty() ? "C:\\" : folder.c_str(), kTempDigits,
                  static_cast<uint32_t>(QovTime()) + attempt, kTempExtension.data());
}

bool IsTempName(std::string_view name) {
    if (!name.ends_with(kTempExtension))
        return false;
    const std::string_view digits = name.substr(0, name.size() - kTempExtension.size());
    const bool hexadecimal = digits.find_first_not_of("0123456789ABCDEF") == digits.npos;
    return hexadecimal && digits.size() >= size_t{kTempDigits} && digits.size() <= 2 * sizeof(uint32_t);
}

}  // namespace qov
