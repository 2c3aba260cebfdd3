#include "editor/files/text_file.h"

#include "engine/files/names.h"

namespace qov {
namespace {

constexpr uint32_t kTempNameAttempts = 100;

// A script may hold passwords, so the new file is open to the same people as the old one.
DWORD CreateSuccessor(const std::string& path, File& successor) {
    File old;
    const bool exists = KJFileOpenShared(path, old, FileAccess::Read, kOwnIdentity) == 0;
    DWORD error = ERROR_FILE_EXISTS;
    for (uint32_t attempt = 0; attempt < kTempNameAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
        const std::string name = KJFileTempName(path, attempt);
        error = exists ? KJFileCreateLike(name, successor, old) : KJFileCreateNew(name, successor, kOwnIdentity);
    }
    return error;
}

}  // namespace

TextFile::TextFile(const std::string& path)
    : error_(KJFileOpenRead(path, file_, FileAccess::Read, kOwnIdentity)), lines_{[this](std::span<char> buffer) {
          return Read(buffer);
      }} {}

size_t TextFile::Read(std::span<char> buffer) {
    size_t count = 0;
    if (!error_)
        error_ = KJFileRead(file_, {reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()}, count);
    return error_ ? 0 : count;
}

DWORD ReplaceTextFile(const std::string& path, std::string_view text) {
    File successor;
    if (const DWORD error = CreateSuccessor(path, successor))
        return error;
    const std::string temporary = successor.path;

    DWORD error = KJFileWrite(successor, AsBytes(text));
    if (!error)
        error = KJFileFlush(successor);
    KJFileClose(successor);
    if (!error)
        error = KJFileReplace(temporary, path, kOwnIdentity);
    if (error)
        static_cast<void>(KJFileForceDelete(temporary, FileAttribute::ReadOnly, kOwnIdentity));
    return error;
}

}  // namespace qov
