#include "engine/job/old_target.h"

#include <algorithm>

#include "engine/delta/checksums.h"
#include "engine/files/names.h"
#include "engine/files/volumes.h"
#include "engine/job/incoming_file.h"
#include "engine/job/temporary_file.h"

namespace qov {
namespace {

constexpr size_t kPieceSize = 64 * kBlockSize;
constexpr size_t kBlocksPerBatch = 512;

// None when the system does not say.
std::optional<DiskSpace> SpaceOnDiskOf(const std::string& path, UserContext context) {
    constexpr size_t kRootLength = 3;
    std::optional<DiskSpace> space = KJDiskFreeSpace(path.substr(0, kRootLength), context);
    return space && space->ClusterSize() > 0 ? space : std::nullopt;
}

// Also true when the system does not say.
bool HasRoomFor(uint64_t size, const std::string& path, UserContext context) {
    constexpr uint64_t kPercentNeeded = 120;
    const std::optional<DiskSpace> space = SpaceOnDiskOf(path, context);
    return !space || space->freeClusters >= (size / space->ClusterSize() + 1) * kPercentNeeded / 100;
}

}  // namespace

OldTarget::OldTarget(const std::string& path, const KJFileEntry& entry, UserContext context)
    : path_(path), entry_(entry), context_(context) {}

OldTarget::~OldTarget() {
    Close();
    if (unprotected_)
        static_cast<void>(KJFileSetAttributes(path_, entry_.attributes, context_));
}

DWORD OldTarget::Unprotect() {
    if (!entry_.attributes.hasAny(kProtectiveAttributes))
        return ERROR_SUCCESS;
    const DWORD error = KJFileSetAttributes(path_, {}, context_);
    unprotected_ = !error;
    return error;
}

DWORD OldTarget::Open() {
    DWORD error = KJFileOpenRead(path_, file_, FileAccess::ReadWrite, context_);
    uint64_t size = 0;
    if (!error)
        error = KJFileGetSize(file_, size);
    if (!error)
        entry_.size = size;
    return error;
}

DWORD OldTarget::FTJobTempFile(uint64_t size, File& temporary, OpenFileClaim& claim) const {
    if (!HasRoomFor(size, KJFileTempName(path_), context_))
        return ERROR_DISK_FULL;
    return CreateTemporary(path_, claim, [&](const std::string& name, FileAttributes mark) {
        return KJFileCreateLike(name, temporary, file_, mark);
    });
}

bool OldTarget::HasRoomInPlaceFor(uint64_t size) const {
    const std::optional<DiskSpace> space = SpaceOnDiskOf(path_, context_);
    if (!space)
        return true;
    const auto clusters = [cluster = space->ClusterSize()](uint64_t bytes) { return (bytes + cluster - 1) / cluster; };
    return space->freeClusters + clusters(Size()) >= clusters(size);
}

DeltaSignaturesMsg OldTarget::FTDeltaSignatures() {
    DeltaSignaturesMsg batch;
    static_assert(kBlocksPerBatch * kBlockSize % kPieceSize == 0);
    while (batch.blocks.size() < kBlocksPerBatch && described_ < Size()) {
        ByteView bytes;
        if (Read(described_, Size() - described_, bytes) != ERROR_SUCCESS) {
            described_ = Size();
            break;
        }
        described_ += bytes.size();
        for (; !bytes.empty(); bytes = bytes.subspan(batch.lastBlockLength)) {
            batch.lastBlockLength = std::min(bytes.size(), kBlockSize);
            batch.blocks.push_back(SignatureOf(bytes.first(batch.lastBlockLength)));
        }
    }
    return batch;
}

DWORD OldTarget::Read(uint64_t offset, uint64_t length, ByteView& bytes) {
    const auto size = static_cast<size_t>(std::min<uint64_t>(length, kPieceSize));
    piece_.resize(std::max(size, piece_.size()));
    const std::span<uint8_t> piece = std::span(piece_).first(size);
    bytes = piece;
    const DWORD error = KJFileSeek(file_, static_cast<int64_t>(offset));
    return error ? error : KJFileReadExact(file_, piece);
}

DWORD OldTarget::SetAside(File& aside, OpenFileClaim& claim) {
    Close();
    DWORD error = KJFileOpenRead(path_, aside, FileAccess::Renamable, context_);
    const auto restore = [&] {
        static_cast<void>(KJFileSetTimesAndAttributes(aside, entry_.dates, entry_.attributes));
        static_cast<void>(KJFileRename(aside, path_, IfExists::Fail));
    };
    if (!error) {
        error = CreateTemporary(path_, claim, [&](const std::string& name, FileAttributes mark) {
            const DWORD clash = KJFileRename(aside, name, IfExists::Fail);
            if (clash)
                return clash == ERROR_ALREADY_EXISTS ? DWORD{ERROR_FILE_EXISTS} : clash;
            // Only once it has left the target's name does it take the mark of a file being received, which the
            // writes to come cannot undo as they undo a date: what a kill leaves is never taken for the user's.
            const DWORD marked = KJFileSetTimesAndAttributes(aside, {.write = kPartialDate}, mark);
            if (marked)
                restore();
            return marked;
        });
    }
    if (!error && (error = KJFileSetEnd(aside)) != ERROR_SUCCESS)
        restore();
    if (error)
        KJFileClose(aside);
    unprotected_ = unprotected_ && error;
    return error;
}

DWORD OldTarget::ReplaceWith(const std::string& temporary, Durability durability) {
    Close();
    const DWORD error = KJFileReplace(temporary, path_, context_, durability);
    unprotected_ = unprotected_ && error;
    return error;
}

DWORD OldTarget::ReplaceWith(File& temporary) {
    Close();
    const DWORD error = KJFileRename(temporary, path_, IfExists::Replace);
    unprotected_ = unprotected_ && error;
    return error;
}

DWORD OldTarget::FTDeltaKeepTarget(const FileDates& dates, FileAttributes attributes) {
    unprotected_ = false;
    return KJFileFinish(file_, dates, attributes);
}

void OldTarget::Close() {
    KJFileSetTimes(file_, {.access = entry_.dates.access});
    KJFileClose(file_);
}

}  // namespace qov
