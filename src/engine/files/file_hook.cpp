#include "engine/files/file_hook.h"

#include <atomic>

namespace qov {
namespace {

std::atomic<FileHook*> installedHook;

}  // namespace

FileHook* SetFileHook(FileHook* hook) {
    return installedHook.exchange(hook);
}

DWORD RunFileHook(FileOperation operation, std::string_view path, size_t& length) {
    FileHook* const hook = installedHook;
    return hook ? hook->Before(operation, path, length) : ERROR_SUCCESS;
}

}  // namespace qov
