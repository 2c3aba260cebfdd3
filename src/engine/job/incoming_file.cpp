#include "engine/job/incoming_file.h"

#include <algorithm>

#include "engine/files/names.h"

namespace qov {
namespace {

// Larger writes measure slower: the buffer leaves the processor's cache, and the system needs larger runs of pages.
constexpr size_t kWriteBufferSize = 256 * 1024;

}  // namespace

bool IsLeftover(const KJFileEntry& file) {
    return file.dates.write == kPartialDate && IsTempName(file.name);
}

IncomingFile::IncomingFile(File file, uint64_t expectedSize) : file_(std::move(file)) {
    MarkPartial();
    buffer_.reserve(static_cast<size_t>(std::min<uint64_t>(expectedSize, kWriteBufferSize)));
}

IncomingFile::~IncomingFile() {
    if (KJFileClose(file_) == ERROR_SUCCESS)
        static_cast<void>(KJFileDelete(file_.path, file_.context));
}

DWORD IncomingFile::Append(ByteView bytes) {
    if (buffer_.size() + bytes.size() > kWriteBufferSize) {
        const DWORD error = WriteOut();
        MarkPartial();
        if (error)
            return error;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    histogram_.Add(bytes);
    size_ += bytes.size();
    return ERROR_SUCCESS;
}

DWORD IncomingFile::Restart() {
    buffer_.clear();
    histogram_ = {};
    size_ = 0;
    const DWORD error = KJFileSeek(file_, 0);
    return error ? error : KJFileSetEnd(file_);
}

DWORD IncomingFile::Finish(const FileDates& dates, bool durable) {
    DWORD error = WriteOut();
    if (!error && durable) {
        // The last write dated the file now, and a crash before its own dates must not leave it looking finished.
        MarkPartial();
        error = KJFileFlush(file_);
    }
    if (error)
        return error;
    KJFileSetTimes(file_, dates);
    return KJFileClose(file_);
}

DWORD IncomingFile::Finish(const FileDates& dates, const std::function<DWORD(File&)>& rename) {
    DWORD error = WriteOut();
    if (!error) {
        KJFileSetTimes(file_, dates);
        error = rename(file_);
    }
    return error ? error : KJFileClose(file_);
}

void IncomingFile::KeepPartial() {
    // Whatever part of this succeeds is a start of the file. It is on the disk before it may take an old target's
    // place.
    WriteOut();
    static_cast<void>(KJFileFlush(file_));
    MarkPartial();
    KJFileClose(file_);
}

DWORD IncomingFile::WriteOut() {
    const DWORD error = KJFileWrite(file_, buffer_);
    buffer_.clear();
    return error;
}

void IncomingFile::MarkPartial() const {
    KJFileSetTimes(file_, {.write = kPartialDate});
}

}  // namespace qov
