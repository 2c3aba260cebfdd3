/*
 * Lets a test decide the outcome of the engine's file operations, and prepares files with chosen
 * dates, attributes and links. A FileFault registers itself as the file hook while it lives, and
 * its Before then sees the kind of operation, the path and a length that it may shorten. The other
 * helpers fail the running test when a call does not succeed.
 */
#include "file_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files/file.h"
#include "engine/files/names.h"
#include "support/files.h"
#include "support/wait.h"

namespace qov::test {

FileFault::FileFault(FileOperation operation, std::string pathPart, Fault fault)
    : operation_(operation), pathPart_(std::move(pathPart)), fault_(std::move(fault)) {
    SetFileHook(this);
}

FileFault::FileFault(FileOperation operation, std::string pathPart, DWORD error)
    : FileFault(operation, std::move(pathPart), [error](size_t&) { return error; }) {}

FileFault::~FileFault() {
    SetFileHook(nullptr);
}

FileFault::Fault FileFault::After(size_t bytes, DWORD error) {
    // The remaining count lives in the mutable closure and so runs on across calls: After(5, e)
    // passes two requests of 4 bytes as 4 and 1, and the third returns e.
    return [bytes, error](size_t& length) mutable -> DWORD {
        length = std::min(length, bytes);
        bytes -= length;
        return length > 0 ? ERROR_SUCCESS : error;
    };
}

// An empty pathPart_ matches every path, as find then returns 0.
DWORD FileFault::Before(FileOperation operation, std::string_view path, size_t& length) {
    return operation == operation_ && path.find(pathPart_) != path.npos ? fault_(length) : ERROR_SUCCESS;
}

KJFileEntry EntryOf(const std::string& path) {
    KJFileEntry entry;
    EXPECT_EQ(KJFileLookUp(path, entry, kOwnIdentity), 0u) << path;
    return entry;
}

void SetWriteTime(const std::string& path, const QovDateTime& time) {
    File file;
    ASSERT_EQ(KJFileOpenRead(path, file, FileAccess::ReadWrite, kOwnIdentity), 0u) << path;
    ASSERT_EQ(KJFileSetTimes(file, {.write = time}), 0u);
}

void SetAttributes(const std::string& path, FileAttributes attributes) {
    ASSERT_EQ(KJFileSetAttributes(path, attributes, kOwnIdentity), 0u) << path;
}

// Wine creates no links, but it shows those of the system below it as links, and it starts that system's programs.
void MakeFolderLink(const std::string& folder, const std::string& name, const std::string& target) {
    std::string command = "ln -s " + target + ' ' + name;
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA("\\\\?\\unix\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    // Owned before the wait, so that both are closed even if the assertion below returns early.
    const UniqueHandle handles[] = {UniqueHandle(process.hProcess), UniqueHandle(process.hThread)};
    ASSERT_TRUE(WaitUntil([&] { return Exists(folder + '\\' + name); }));
}

}  // namespace qov::test
