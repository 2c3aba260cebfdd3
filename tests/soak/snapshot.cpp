/*
 * Converts between a folder tree on the disk and a Snapshot in memory. Reading strips `top` from
 * nothing but takes relative paths from ReadTree, then asks Windows for each file's time and
 * attributes. Writing goes the other way: folders, then content, time and attributes. Both use the
 * same epoch shift, so whole seconds survive a round trip.
 */
#include "soak/snapshot.h"

#include <gtest/gtest.h>

#include <bit>

#include "common/basics/strings.h"
#include "support/files.h"

namespace qov::test {
namespace {

// FILETIME counts from 1601, and 1980 began 138,426 days later: 138,426 * 86,400 = 11,960,006,400.
constexpr int64_t kSecondsBefore1980 = 11'960'006'400;

}  // namespace

std::optional<FileState> Snapshot::Find(const std::string& path) const {
    const auto found = files.find(path);
    return found == files.end() ? std::nullopt : std::optional(found->second);
}

Snapshot ReadSnapshot(const std::string& top) {
    Snapshot snapshot;
    for (auto& [path, content] : ReadTree(top)) {
        WIN32_FILE_ATTRIBUTE_DATA facts{};
        if (path.ends_with('\\'))
            snapshot.folders.insert(path);
        else if (GetFileAttributesExA((top + path).c_str(), GetFileExInfoStandard, &facts))
            snapshot.files[path] = {
                std::move(content),
                std::bit_cast<int64_t>(facts.ftLastWriteTime) / kTicksPerSecond - kSecondsBefore1980,
                facts.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)};
    }
    return snapshot;
}

void WriteSnapshot(const std::string& top, const Snapshot& snapshot) {
    CreateDirectoryA(top.c_str(), nullptr);
    // CreateDirectoryA makes one level only. The set is sorted, so "a\" comes before "a\b\".
    for (const std::string& folder : snapshot.folders)
        CreateDirectoryA((top + folder).c_str(), nullptr);
    for (const auto& [relative, state] : snapshot.files) {
        const std::string path = top + relative;
        WriteWholeFile(path, state.content);
        // The time goes before the attributes, since a read-only file cannot be opened for
        // writing.
        SetWriteTicks(path, (state.written + kSecondsBefore1980) * kTicksPerSecond);
        if (state.protection)
            SetFileAttributesA(path.c_str(), state.protection | FILE_ATTRIBUTE_ARCHIVE);
    }
}

std::string Describe(const std::optional<FileState>& file) {
    return !file ? "none"
                 : Format("%u bytes, hash %08x, written %d, attributes %lx", file->content.size(),
                          std::hash<std::string>()(file->content), static_cast<int>(file->written), file->protection);
}

}  // namespace qov::test
