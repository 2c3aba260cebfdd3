#include "support/files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <vector>

#include "common/basics/owned.h"
#include "common/basics/strings.h"

namespace qov::test {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void CreateFoldersOnTheWay(const std::string& path) {
    for (size_t end = path.find('\\'); end != path.npos; end = path.find('\\', end + 1))
        CreateDirectoryA(path.substr(0, end).c_str(), nullptr);
}

std::vector<WIN32_FIND_DATAA> Entries(const std::string& folder) {
    std::vector<WIN32_FIND_DATAA> entries;
    WIN32_FIND_DATAA entry;
    const Owned<HANDLE, FindClose> search(FindFirstFileA((folder + "\\*").c_str(), &entry));
    for (bool found = static_cast<bool>(search); found; found = FindNextFileA(search.get(), &entry)) {
        if (const std::string_view name = entry.cFileName; name != "." && name != "..")
            entries.push_back(entry);
    }
    return entries;
}

bool IsRealFolder(const WIN32_FIND_DATAA& entry) {
    return (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
           FILE_ATTRIBUTE_DIRECTORY;
}

void AddTree(Tree& tree, const std::string& folder, const std::string& prefix) {
    for (const WIN32_FIND_DATAA& entry : Entries(folder)) {
        const std::string path = folder + '\\' + entry.cFileName;
        const std::string name = prefix + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            tree[name + '\\'];
        else
            tree[name] = ReadWholeFile(path).value_or("(unreadable)");
        if (IsRealFolder(entry))
            AddTree(tree, path, name + '\\');
    }
}

void RemoveTree(const std::string& folder) {
    for (const WIN32_FIND_DATAA& entry : Entries(folder)) {
        const std::string path = folder + '\\' + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (IsRealFolder(entry))
            RemoveTree(path);
        else if (!DeleteFileA(path.c_str()))
            RemoveDirectoryA(path.c_str());
    }
    RemoveDirectoryA(folder.c_str());
}

std::string Parent(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}

std::string BuildFolder() {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    return Parent(Parent(program));
}

}  // namespace

void WriteWholeFile(const std::string& path, std::string_view content) {
    const auto create = [&] {
        return UniqueHandle(CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, 0, nullptr));
    };
    UniqueHandle file = create();
    if (!file) {
        CreateFoldersOnTheWay(path);
        file = create();
    }
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), content.data(), content.size(), &written, nullptr) || written != content.size())
        ADD_FAILURE() << "Cannot write " << path << ": error " << GetLastError();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return std::nullopt;
    std::string content(GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), content.data(), content.size(), &read, nullptr))
        return std::nullopt;
    content.resize(read);
    return content;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Tree ReadTree(const std::string& folder) {
    Tree tree;
    AddTree(tree, folder, "");
    return tree;
}

void SetWriteTicks(const std::string& path, int64_t ticks) {
    const auto time = std::bit_cast<FILETIME>(ticks);
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &time)) << path;
}

std::string BuildPath(std::string_view relative) {
    return BuildFolder() + '\\' + std::string(relative);
}

std::string CheckoutPath(std::string_view relative) {
    return Parent(BuildFolder()) + '\\' + std::string(relative);
}

TempDir::TempDir() {
    static std::atomic<unsigned> count;
    path_ = Format("C:\\test%lx-%u", GetCurrentProcessId(), ++count);
    EXPECT_TRUE(CreateDirectoryA(path_.c_str(), nullptr)) << path_;
}

TempDir::~TempDir() {
    RemoveTree(path_);
}

std::string TempDir::Write(std::string_view relative, std::string_view content) const {
    WriteWholeFile(*this / relative, content);
    return *this / relative;
}

std::string TempDir::MakeFolder(std::string_view relative) const {
    CreateFoldersOnTheWay(*this / relative + '\\');
    return *this / relative;
}

}  // namespace qov::test
