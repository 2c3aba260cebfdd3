// What tests of file handling need beyond plain files: failing disks, dates, attributes and links.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/basics/owned.h"
#include "engine/files/file_hook.h"
#include "engine/util/file_entry.h"

namespace qov::test {

// While this lives, `fault` decides every such operation on a path that contains `pathPart`.
class FileFault final : private FileHook {
public:
    using Fault = std::function<DWORD(size_t& length)>;

    FileFault(FileOperation operation, std::string pathPart, Fault fault);
    FileFault(FileOperation operation, std::string pathPart, DWORD error);
    ~FileFault();

    // Lets `bytes` through in all, the last of them in a short read or write, and then fails.
    static Fault After(size_t bytes, DWORD error);

private:
    DWORD Before(FileOperation operation, std::string_view path, size_t& length) override;

    FileOperation operation_;
    std::string pathPart_;
    Fault fault_;
};

constexpr QovDateTime MakeDate(uint16_t year, uint8_t day = 15, uint8_t second = 0) {
    return {.day = day, .month = 6, .year = year, .minute = 30, .hour = 12, .second = second};
}

KJFileEntry EntryOf(const std::string& path);
void SetWriteTime(const std::string& path, const QovDateTime& time);
void SetAttributes(const std::string& path, FileAttributes attributes);

// Makes `name` in `folder` a link to `target`, which is relative to that folder and has forward slashes.
void MakeFolderLink(const std::string& folder, const std::string& name, const std::string& target);

// The command line of a program that, once started, runs for as long as this lives.
struct WaitingProgram {
    const std::string pipeName = "\\\\.\\pipe\\waiting" + std::to_string(GetCurrentProcessId());
    const UniqueHandle pipe{CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, 0, 1, 0, 0, 0, nullptr)};
    const std::string commandLine = "cmd.exe /c set /p line=<" + pipeName;
};

}  // namespace qov::test
