#include "engine/files/file.h"

#include <rurov.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/basics/strings.h"
#include "engine/files/entry_fill.h"
#include "engine/files/file_time.h"
#include "engine/files/names.h"
#include "engine/files/system_call.h"
#include "engine/files/wide_name.h"

namespace qov {
namespace {

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kRenamable = kReadWrite | DELETE;  // a new file, which may be written under another name

struct OpenMode {
    DWORD access = kReadWrite;
    DWORD share = 0;
    DWORD disposition = OPEN_EXISTING;
    DWORD attributes = 0;
    SECURITY_ATTRIBUTES* security = nullptr;
    HANDLE model = nullptr;
};

DWORD Open(const std::string& path, File& file, const OpenMode& mode, UserContext context) {
    KJFileClose(file);
    file.path = path;
    file.context = context;
    const FileOperation operation = mode.disposition == OPEN_EXISTING ? FileOperation::Open : FileOperation::Create;
    return CallOnPath(operation, path, context, [&] {
        file.handle.reset(CreateFileA(path.c_str(), mode.access, mode.share, mode.security, mode.disposition,
                                      mode.attributes | FILE_FLAG_SEQUENTIAL_SCAN, mode.model));
        return static_cast<bool>(file);
    });
}

DWORD OpenExisting(const std::string& path, File& file, FileAccess access, DWORD share, UserContext context) {
    if (access == FileAccess::ReadAndSetTimes &&
        Open(path, file, {.access = GENERIC_READ | FILE_WRITE_ATTRIBUTES, .share = share}, context) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    const DWORD rights = access == FileAccess::Renamable   ? kRenamable
                         : access == FileAccess::ReadWrite ? kReadWrite
                                                           : GENERIC_READ;
    return Open(path, file, {.access = rights, .share = share}, context);
}

void TraceOpenFailure(const std::string& path, DWORD error) {
    constexpr size_t kTextSize = 512;
    std::array<char, kTextSize> text{};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text.data(), text.size(), nullptr))
        return;
    PxrTrace(Format("\r\n*************************\r\nKJFileOpenRead(%s) return Error <%d>\r\n Description:\r\n%s"
                    "\r\n*************************\r\n",
                    path.c_str(), static_cast<int>(error), text.data())
                 .c_str());
}

// Empty when the file has none that can be read.
std::vector<uint8_t> ReadAccessList(const std::string& path) {
    DWORD size = 0;
    GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<uint8_t> descriptor(size);
    if (size == 0 || !GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        return {};
    return descriptor;
}

DWORD KJFileCreateFromTemplate(const std::string& path, File& file, OpenMode mode, const File& model) {
    constexpr DWORD kInherited = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_ENCRYPTED;
    std::vector<uint8_t> accessList;
    // Attributes of its own besides the archive one are what the new file is to have.
    const bool inherits = (mode.attributes & ~FILE_ATTRIBUTE_ARCHIVE) == 0;
    const DWORD error = CallAs(model.context, [&] {
        if (const DWORD attributes = GetFileAttributesA(model.path.c_str());
            inherits && attributes != INVALID_FILE_ATTRIBUTES)
            mode.attributes |= attributes & kInherited;
        accessList = ReadAccessList(model.path);
        return true;
    });
    if (error)
        return error;

    SECURITY_ATTRIBUTES security{sizeof security, accessList.empty() ? nullptr : accessList.data(), FALSE};
    mode.security = &security;
    mode.model = model.handle.get();
    return Open(path, file, mode, model.context);
}

// The system's own form of a whole path: "\\?\C:\x" and "\\.\C:\x" are "\??\C:\x", as "C:\x" is, and "\\server\share"
// and "\\?\UNC\server\share" are "\??\UNC\server\share".
std::wstring SystemName(std::string_view full) {
    constexpr std::string_view kLocalPrefixes[] = {"\\\\?\\", "\\\\.\\"};
    for (const std::string_view prefix : kLocalPrefixes) {
        if (full.starts_with(prefix))
            return L"\\??\\" + ToWideName(full.substr(prefix.size()));
    }
    if (full.starts_with("\\\\"))
        return L"\\??\\UNC\\" + ToWideName(full.substr(2));
    return L"\\??\\" + ToWideName(full);
}

template <class Call>
DWORD CallOnFile(const File& file, Call&& call) {
    return file ? CallAs(file.context, call) : kBadFileArgument;
}

DWORD MovePointer(const File& file, int64_t distance, SeekFrom from, LARGE_INTEGER* position) {
    return CallOnFile(file, [&] {
        return SetFilePointerEx(file.handle.get(), LARGE_INTEGER{.QuadPart = distance}, position,
                                static_cast<DWORD>(from));
    });
}

// The result is 0 for a short write too.
DWORD WriteSome(const File& file, ByteView bytes, DWORD& written) {
    size_t length = bytes.size();
    if (const DWORD error = RunFileHook(FileOperation::Write, file.path, length))
        return error;
    return CallOnFile(file, [&] { return WriteFile(file.handle.get(), bytes.data(), length, &written, nullptr); });
}

}  // namespace

DWORD KJFileOpenRead(const std::string& path, File& file, FileAccess access, UserContext context) {
    const DWORD error = OpenExisting(path, file, access, FILE_SHARE_READ, context);
    if (error && PxrTraceEnabled())
        TraceOpenFailure(path, error);
    return error;
}

DWORD KJFileOpenShared(const std::string& path, File& file, FileAccess access, UserContext context) {
    return OpenExisting(path, file, access, FILE_SHARE_READ | FILE_SHARE_WRITE, context);
}

DWORD KJFileCreateNew(const std::string& path, File& file, UserContext context, FileAttributes attributes) {
    const DWORD bits = (attributes & kSettableAttributes).bits();
    return Open(path, file, {.access = kRenamable, .disposition = CREATE_NEW, .attributes = bits}, context);
}

DWORD KJFileOpenAlways(const std::string& path, File& file, UserContext context) {
    return Open(path, file, {.disposition = OPEN_ALWAYS}, context);
}

DWORD KJFileCreate(const std::string& path, File& file, UserContext context) {
    return Open(path, file, {.disposition = CREATE_ALWAYS, .attributes = FILE_ATTRIBUTE_ARCHIVE}, context);
}

DWORD KJFileCreateLike(const std::string& path, File& file, const File& model, FileAttributes attributes) {
    const DWORD bits = (attributes & kSettableAttributes).bits() | FILE_ATTRIBUTE_ARCHIVE;
    return KJFileCreateFromTemplate(path, file, {.access = kRenamable, .disposition = CREATE_NEW, .attributes = bits},
                                    model);
}

DWORD KJFileRead(const File& file, std::span<uint8_t> buffer, size_t& read) {
    size_t length = buffer.size();
    DWORD count = 0;
    DWORD error = RunFileHook(FileOperation::Read, file.path, length);
    if (!error)
        error = CallOnFile(file, [&] { return ReadFile(file.handle.get(), buffer.data(), length, &count, nullptr); });
    read = count;
    return error;
}

DWORD KJFileReadExact(const File& file, std::span<uint8_t> buffer) {
    while (!buffer.empty()) {
        size_t read = 0;
        if (const DWORD error = KJFileRead(file, buffer, read))
            return error;
        if (read == 0)
            return ERROR_HANDLE_EOF;
        buffer = buffer.subspan(read);
    }
    return ERROR_SUCCESS;
}

DWORD KJFileWrite(const File& file, ByteView bytes) {
    // A short write has no error of its own. Writing the rest brings out the reason.
    while (!bytes.empty()) {
        DWORD written = 0;
        if (const DWORD error = WriteSome(file, bytes, written))
            return error;
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes = bytes.subspan(written);
    }
    return ERROR_SUCCESS;
}

DWORD KJFileFlush(const File& file) {
    return CallOnPath(FileOperation::Flush, file.path, file.context,
                      [&] { return FlushFileBuffers(file.handle.get()); });
}

DWORD KJFileSeek(const File& file, int64_t distance, SeekFrom from) {
    return MovePointer(file, distance, from, nullptr);
}

DWORD KJFileTell(const File& file, uint64_t& position) {
    LARGE_INTEGER value{};
    const DWORD error = MovePointer(file, 0, SeekFrom::Current, &value);
    position = static_cast<uint64_t>(value.QuadPart);
    return error;
}

DWORD KJFileGetSize(const File& file, uint64_t& size) {
    LARGE_INTEGER value{};
    const DWORD error = CallOnFile(file, [&] { return GetFileSizeEx(file.handle.get(), &value); });
    size = static_cast<uint64_t>(value.QuadPart);
    return error;
}

DWORD KJFileSetEnd(const File& file) {
    return CallOnFile(file, [&] { return SetEndOfFile(file.handle.get()); });
}

DWORD KJFileGetTimes(const File& file, FileDates& dates) {
    FILETIME creation, access, write;
    const DWORD error = CallOnFile(file, [&] { return GetFileTime(file.handle.get(), &creation, &access, &write); });
    if (!error)
        dates = {ToDateTime(write), ToDateTime(creation), ToDateTime(access)};
    return error;
}

DWORD KJFileSetTimes(const File& file, const FileDates& dates) {
    const std::optional<FILETIME> creation = ToFileTime(dates.creation);
    const std::optional<FILETIME> access = ToFileTime(dates.access);
    const std::optional<FILETIME> write = ToFileTime(dates.write);
    const auto orNull = [](const std::optional<FILETIME>& time) { return time ? &*time : nullptr; };
    return CallOnFile(file,
                      [&] { return SetFileTime(file.handle.get(), orNull(creation), orNull(access), orNull(write)); });
}

DWORD KJFileSetTimesAndAttributes(const File& file, const FileDates& dates, FileAttributes attributes) {
    const auto ticks = [](const QovDateTime& date) {
        const std::optional<FILETIME> time = ToFileTime(date);
        return time ? LARGE_INTEGER{.u = {time->dwLowDateTime, static_cast<LONG>(time->dwHighDateTime)}}
                    : LARGE_INTEGER{};
    };
    const DWORD bits = (attributes & kSettableAttributes).bits();
    FILE_BASIC_INFO info{.CreationTime = ticks(dates.creation),
                         .LastAccessTime = ticks(dates.access),
                         .LastWriteTime = ticks(dates.write),
                         .ChangeTime = {},
                         .FileAttributes = bits ? bits : FILE_ATTRIBUTE_NORMAL};
    return CallOnFile(file,
                      [&] { return SetFileInformationByHandle(file.handle.get(), FileBasicInfo, &info, sizeof info); });
}

DWORD KJFileClose(File& file) {
    if (!file)
        return kBadFileArgument;
    const Impersonation user(file.context);
    file.handle.reset();
    return ERROR_SUCCESS;
}

DWORD KJFileRename(File& file, const std::string& to, IfExists ifExists) {
    if (to.size() >= kWorkingPathSize)
        return kBadFileArgument;
    size_t noLength = 0;
    if (const DWORD error = RunFileHook(FileOperation::Move, to, noLength))
        return error;

    // The system takes the name as it keeps names, and the whole path in its own form.
    std::string full(kWorkingPathSize, '\0');
    const DWORD length = GetFullPathNameA(to.c_str(), full.size(), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return length == 0 ? LastErrorOfFailure() : ERROR_FILENAME_EXCED_RANGE;
    full.resize(length);
    const std::wstring name = SystemName(full);
    std::vector<uint8_t> block(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* const info = reinterpret_cast<FILE_RENAME_INFO*>(block.data());
    info->ReplaceIfExists = ifExists == IfExists::Replace;
    info->FileNameLength = name.size() * sizeof(wchar_t);
    std::copy(name.begin(), name.end(), info->FileName);
    const DWORD error = CallOnFile(
        file, [&] { return SetFileInformationByHandle(file.handle.get(), FileRenameInfo, info, block.size()); });
    if (!error)
        file.path = to;
    return error;
}

DWORD KJFileFinish(File& file, const FileDates& dates, FileAttributes attributes) {
    KJFileSetTimes(file, dates);
    if (const DWORD error = KJFileClose(file))
        return error;
    return KJFileSetAttributes(file.path, attributes, file.context);
}

}  // namespace qov
