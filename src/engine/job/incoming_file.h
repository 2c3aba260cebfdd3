// A file while it is being received: the target itself, or the temporary file that is to take its place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/delta/checksums.h"
#include "engine/files/file.h"

namespace qov {

// The write time of a file that is not whole yet. It is old, so that no synchronize takes what a crash left for the
// newer version, and not midnight, which is what archives give to files without a date.
inline constexpr QovDateTime kPartialDate = {
    .day = 1, .month = 1, .year = 1980, .minute = 34, .hour = 12, .second = 56};

// Whether a file is what a receiver that was killed left beside its target: no file of the user's, and not to be sent.
bool IsLeftover(const KJFileEntry& file);

// The file is deleted when this goes, unless it was closed by Finish() or KeepPartial().
class IncomingFile {
public:
    // `file` is open and empty.
    IncomingFile(File file, uint64_t expectedSize);
    ~IncomingFile();
    IncomingFile(const IncomingFile&) = delete;
    IncomingFile& operator=(const IncomingFile&) = delete;

    const std::string& Path() const { return file_.path; }
    uint64_t Size() const { return size_; }
    uint32_t Checksum() const { return histogram_.Checksum(); }

    // Gathers the bytes, and writes them in large pieces.
    [[nodiscard]] DWORD Append(ByteView bytes);

    // Empty again.
    [[nodiscard]] DWORD Restart();

    // With `durable` the content is on the disk when this returns. After a failure the file is still open.
    [[nodiscard]] DWORD Finish(const FileDates& dates, bool durable);

    // As Finish() without `durable`, and `rename` gives the open file its name. After a failure it is still open.
    [[nodiscard]] DWORD Finish(const FileDates& dates, const std::function<DWORD(File&)>& rename);

    // Leaves what has arrived for a later delta transfer to build on.
    void KeepPartial();

private:
    DWORD WriteOut();
    void MarkPartial() const;

    File file_;
    std::vector<uint8_t> buffer_;
    uint64_t size_ = 0;
    ByteHistogram histogram_;
};

}  // namespace qov
