#include "engine/files/file_hook.h"

#include <atomic>

namespace qov {
namespace {

std::atomic<FileHook*> installedHook;

}  // namespace

void SetFileHook(FileHook* hook) {
    installedHook = hook;
}

DWORD RunFileHook(FileOperation operation, std::string_view path, size_t& length) {
    FileHook* const hook = installedHook;
    return hook ? hook->Before(operation, path, length) : ERROR_SUCCESS;
}

}  // namespace qov
