#include "engine/files/search.h"

#include "engine/files/entry_fill.h"
#include "engine/files/name_rules.h"
#include "engine/files/system_call.h"
#include "engine/files/wide_name.h"
#include "engine/util/path.h"

namespace qov {
namespace {

// Other reparse points, such as the folders of a cloud drive, hold their own content. Not every system gives the tag.
bool IsLink(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (data.dwReserved0 == 0 || IsReparseTagNameSurrogate(data.dwReserved0));
}

// The search is wide because the ANSI one puts look-alikes for the characters that it cannot express.
template <class Find>
DWORD Advance(FileSearch& search, KJFileEntry& entry, Find&& find) {
    WIN32_FIND_DATAW data{};
    const DWORD error = CallOnPath(FileOperation::Search, search.pattern, search.context, [&] { return find(data); });
    if (error)
        return error;
    entry = KJFileEntryFill(data);
    entry.name = FromWideName(data.cFileName);
    entry.shortName = data.cAlternateFileName[0] ? FromWideName(data.cAlternateFileName) : entry.name;
    search.atLink = IsLink(data);
    return ERROR_SUCCESS;
}

// Where the system finds the item once it has followed every link, or nothing when that cannot be seen.
std::wstring FinalPath(const std::wstring& path) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Without access, an open neither waits for nor disturbs anyone who has the file open.
    const UniqueHandle item(
        CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring resolved(kWorkingPathSize, L'\0');
    const DWORD length =
        item ? GetFinalPathNameByHandleW(item.get(), resolved.data(), resolved.size(), FILE_NAME_NORMALIZED) : 0;
    resolved.resize(length < resolved.size() ? length : 0);
    return resolved;
}

}  // namespace

DWORD KJFileFindFirst(const std::string& pattern, KJFileEntry& entry, FileSearch& search, UserContext context) {
    search = {.handle = {}, .pattern = pattern, .context = context};
    const std::wstring wide = ToWideName(pattern);
    return Advance(search, entry, [&](WIN32_FIND_DATAW& data) {
        search.handle.reset(FindFirstFileW(wide.c_str(), &data));
        return static_cast<bool>(search);
    });
}

DWORD KJFileFindFirst(const std::string& pattern, KJFileEntry& entry, UserContext context) {
    FileSearch search;
    return KJFileFindFirst(pattern, entry, search, context);
}

DWORD KJFileFindNext(FileSearch& search, KJFileEntry& entry) {
    if (!search)
        return ERROR_INVALID_HANDLE;
    return Advance(search, entry, [&](WIN32_FIND_DATAW& data) { return FindNextFileW(search.handle.get(), &data); });
}

void KJFileFindClose(FileSearch& search) {
    search.handle.reset();
}

bool LeadsElsewhere(std::string_view path, UserContext context) {
    KJFileEntry entry;
    FileSearch search;
    return KJFileFindFirst(std::string(WithoutBackslash(path)), entry, search, context) == ERROR_SUCCESS &&
           search.atLink;
}

bool IsFileLink(std::string_view folder, std::string_view name, UserContext context) {
    // The folder's own links are followed on both sides, so that only the file's last step can differ.
    std::wstring inFolder, found;
    const DWORD error = CallAs(context, [&] {
        inFolder = FinalPath(ToWideName(std::string(folder) + "."));
        found = FinalPath(ToWideName(std::string(folder) + std::string(name)));
        return true;
    });
    if (error || inFolder.empty() || found.empty())
        return false;
    if (!inFolder.ends_with(L'\\'))
        inFolder += L'\\';
    inFolder += ToWideName(name);
    return CompareStringOrdinal(found.data(), found.size(), inFolder.data(), inFolder.size(), TRUE) != CSTR_EQUAL;
}

FolderListing::FolderListing(std::string_view folder, std::string_view pattern, Of what, UserContext context)
    : folder_(folder), pattern_(pattern), what_(what), context_(context) {}

DWORD FolderListing::Next(KJFileEntry& entry) {
    if (started_ && !search_)
        return ERROR_NO_MORE_FILES;
    DWORD error =
        started_ ? KJFileFindNext(search_, entry) : KJFileFindFirst(folder_ + pattern_, entry, search_, context_);
    started_ = true;
    while (!error && FTSkipEntry(entry))
        error = KJFileFindNext(search_, entry);
    if (error)
        KJFileFindClose(search_);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_FILES : error;
}

void FolderListing::Close() {
    started_ = true;
    KJFileFindClose(search_);
}

bool FolderListing::FTSkipEntry(const KJFileEntry& entry) const {
    if (entry.IsDots() || what_ == (entry.IsFolder() ? Of::Files : Of::Folders))
        return true;
    // A short name that is written out in full does mean that file.
    return HasWildcards(pattern_) && !NameMatchesPattern(entry.name, pattern_);
}

DWORD CheckFolderEmpty(std::string_view folder, UserContext context) {
    KJFileEntry entry;
    const DWORD error = FolderListing(folder, kAllFiles, FolderListing::Of::Both, context).Next(entry);
    if (error == ERROR_SUCCESS)
        return ERROR_DIR_NOT_EMPTY;
    return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

}  // namespace qov
