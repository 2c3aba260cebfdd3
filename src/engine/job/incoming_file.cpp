#include "engine/job/incoming_file.h"

#include <algorithm>

#include "engine/files/names.h"
#include "engine/util/path.h"

namespace qov {
namespace {

// Larger writes measure slower: the buffer leaves the processor's cache, and the system needs larger runs of pages.
constexpr size_t kWriteBufferSize = 256 * 1024;

// The dates as far as the file system allows; the attributes must hold, whatever it took. The file is closed.
DWORD DateAndClose(File& file, const FileDates& dates, FileAttributes attributes) {
    if (KJFileSetTimesAndAttributes(file, dates, attributes) != ERROR_SUCCESS)
        return KJFileFinish(file, dates, attributes);
    KJFileClose(file);
    return ERROR_SUCCESS;
}

}  // namespace

bool IsLeftover(const KJFileEntry& file) {
    return IsTempName(file.name) && (file.attributes.has(kUnfinishedMark) || file.dates.write == kPartialDate);
}

IncomingFile::IncomingFile(File file, uint64_t expectedSize)
    : file_(std::move(file)), temporary_(IsTempName(QovPathSplitFile(file_.path).file)) {
    // A temporary file has its mark from its creation.
    if (!temporary_)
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

DWORD IncomingFile::Finish(const FileDates& dates, FileAttributes attributes, bool durable) {
    DWORD error = WriteOut();
    if (!error && durable) {
        // The last write dated the file now, and a crash before its own dates must not leave it looking finished.
        Unmark();
        error = KJFileFlush(file_);
    }
    if (error)
        return error;
    if (!temporary_)
        return DateAndClose(file_, dates, attributes);
    if (!durable)
        Unmark();
    return KJFileClose(file_);
}

DWORD IncomingFile::Finish(const FileDates& dates, FileAttributes attributes,
                           const std::function<DWORD(File&)>& rename) {
    // Its own dates come only with its name: a kill in between leaves it dated as partial, which no write undoes now.
    DWORD error = WriteOut();
    if (!error) {
        Unmark();
        error = rename(file_);
    }
    return error ? error : DateAndClose(file_, dates, attributes);
}

void IncomingFile::KeepPartial() {
    // Whatever part of this succeeds is a start of the file. It is on the disk before it may take an old target's
    // place, where it is no longer hidden, so that a later delta transfer can go on from it.
    WriteOut();
    Unmark();
    static_cast<void>(KJFileFlush(file_));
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

// Once the last byte is written the partial date lasts, and the file may take a name where it must not be hidden.
void IncomingFile::Unmark() const {
    if (!temporary_ ||
        KJFileSetTimesAndAttributes(file_, {.write = kPartialDate}, FileAttribute::Archive) != ERROR_SUCCESS)
        MarkPartial();
}

DWORD FinishNamed(const std::string& path, const FileDates& dates, FileAttributes attributes, UserContext context) {
    File file;
    const DWORD error = KJFileOpenRead(path, file, FileAccess::ReadAndSetTimes, context);
    return error ? error : DateAndClose(file, dates, attributes);
}

}  // namespace qov
