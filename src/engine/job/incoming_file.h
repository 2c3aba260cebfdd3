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

// What a file carries from its creation under a temporary name until it has its own. No write undoes it, and neither a
// kill nor a stopped machine takes it away, as they can take the partial date away: a write dates a file now.
inline constexpr FileAttributes kUnfinishedMark = {FileAttribute::Hidden, FileAttribute::System};

// Whether a file is what a receiver that was killed left beside its target: no file of the user's, and not to be sent.
// Receivers that gave no mark yet left the partial date.
bool IsLeftover(const KJFileEntry& file);

// The file is deleted when this goes, unless it was closed by Finish() or KeepPartial(). One under a temporary name is
// marked as unfinished until it has its own.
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

    // With `durable` the content is on the disk when this returns. After a failure the file is still open. A file under
    // a temporary name is closed dated as partial, for its name to be given by path and its dates by FinishNamed().
    [[nodiscard]] DWORD Finish(const FileDates& dates, FileAttributes attributes, bool durable);

    // As Finish() without `durable`, and `rename` gives the open file its name first. After a failure of that it is
    // still open.
    [[nodiscard]] DWORD Finish(const FileDates& dates, FileAttributes attributes,
                               const std::function<DWORD(File&)>& rename);

    // Leaves what has arrived for a later delta transfer to build on.
    void KeepPartial();

private:
    DWORD WriteOut();
    void MarkPartial() const;
    void Unmark() const;

    File file_;
    const bool temporary_;
    std::vector<uint8_t> buffer_;
    uint64_t size_ = 0;
    ByteHistogram histogram_;
};

// Dates a file that was received under a temporary name, and closed, once it has its own, and takes its mark away.
[[nodiscard]] DWORD FinishNamed(const std::string& path, const FileDates& dates, FileAttributes attributes,
                                UserContext context);

}  // namespace qov
