// The messages between a file-manager pane and the browse service. The requests FTMSG_DRIVES and FTMSG_VOLUMES have no
// body; FTMSG_MKDIR and FTMSG_RENAME are answered with a ResultBlock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/basics/fixed_text.h"
#include "engine/wire/fields.h"
#include "engine/wire/message.h"

namespace qov {

// Comes back as it was sent, behind the replies to everything before it.
struct AckMsg {
    static constexpr FTMsgCode kCode = FTMSG_ACK;

    uint16_t sequence = 0;
};

template <class Io>
void Marshal(Io& io, AckMsg& m) {
    io(m.sequence);
}

struct DrivesReply {
    static constexpr FTMsgCode kCode = FTMSG_DRIVES;

    DriveList drives;
};

template <class Io>
void Marshal(Io& io, DrivesReply& m) {
    CommMsgPackDriveList(io, m.drives);
}

// Answers FTMSG_DRIVES for a pane with Feature::SpecialFolders.
struct FoldersReply {
    static constexpr FTMsgCode kCode = FTMSG_FOLDERS;
    static constexpr size_t kDesktop = 1;
    static constexpr size_t kDocuments = 2;

    std::array<std::string, 10> folders;
    DriveList drives;
};

template <class Io>
void Marshal(Io& io, FoldersReply& m) {
    for (std::string& folder : m.folders)
        CommMsgPackText(io, folder, kFolderFieldSize);
    CommMsgPackDriveList(io, m.drives);
}

// FTMSG_BROWSE and FTMSG_LIST, with a folder that ends in a separator; FTMSG_ICON, with a name in the browsed folder.
struct PathRequest {
    std::string path;
};

inline void Marshal(ByteReader& io, PathRequest& m) {
    m.path = FieldText(AsText(io.take(io.remaining())));
}

inline void Marshal(ByteWriter& io, PathRequest& m) {
    io.string(m.path);
    io.padding(kMsgHeaderSize);  // These requests have always been longer than their text by a header's size.
}

// One folder or file of a listing.
struct ListedItem {
    QovDateTime writeTime;
    FileAttributes attributes;
    QovInt64 size;  // not sent for a folder
    std::string name;
    std::string shortName;  // usually not sent
};

// Without an item it ends the listing.
template <FTMsgCode Code>
struct ListingReply {
    static constexpr FTMsgCode kCode = Code;

    std::optional<ListedItem> item;
};

using BrowseReply = ListingReply<FTMSG_BROWSE>;
using ListReply = ListingReply<FTMSG_LIST>;

template <class Io, FTMsgCode Code>
void Marshal(Io& io, ListingReply<Code>& m) {
    if (Io::kReads && io.remaining() > 0)
        m.item.emplace();
    if (!m.item)
        return;
    io(m.item->writeTime, m.item->attributes);
    if (Code == FTMSG_LIST)
        io(m.item->size);
    io.string(m.item->name);
    CommMsgPackOptionalText(io, m.item->shortName);
}

// Colours have four bits a pixel, masks one.
struct IconBits {
    std::array<uint8_t, 512> largeColor{};
    std::array<uint8_t, 128> largeMask{};
    std::array<uint8_t, 128> smallColor{};
    std::array<uint8_t, 32> smallMask{};
};

struct IconReply {
    static constexpr FTMsgCode kCode = FTMSG_ICON;

    std::optional<IconBits> icon;
};

template <class Io>
void Marshal(Io& io, IconReply& m) {
    uint16_t size = m.icon ? sizeof(IconBits) : 0;
    io(size);
    if (Io::kReads && size == sizeof(IconBits))
        m.icon.emplace();
    if (m.icon)
        io(m.icon->largeColor, m.icon->largeMask, m.icon->smallColor, m.icon->smallMask);
    else
        io.padding(size);
}

// In a request: ask, do not set. In a reply: it holds no item.
constexpr FileAttributes kNoAttributes = FileAttributes::fromBits(0xFF);

struct PropsRequest {
    static constexpr FTMsgCode kCode = FTMSG_PROPS;

    FileAttributes attributes = kNoAttributes;
    std::string name;  // in the browsed folder
};

template <class Io>
void Marshal(Io& io, PropsRequest& m) {
    io(m.attributes);
    io.string(m.name);
}

struct PropsReply {
    static constexpr FTMsgCode kCode = FTMSG_PROPS;

    std::string folder;
    std::string name;
    std::string shortName;
    QovInt64 size;
    FileAttributes attributes = kNoAttributes;
    FileDates dates;
};

template <class Io>
void Marshal(Io& io, PropsReply& m) {
    CommMsgPackText(io, m.folder, kFolderFieldSize);
    CommMsgPackText(io, m.name, kNameFieldSize);
    CommMsgPackText(io, m.shortName, kNameFieldSize);
    io(m.size);
    io.padding(sizeof(QovInt64));
    io(m.attributes, m.dates);
}

struct MkDirRequest {
    static constexpr FTMsgCode kCode = FTMSG_MKDIR;

    std::string path;
};

template <class Io>
void Marshal(Io& io, MkDirRequest& m) {
    io.string(m.path);
}

struct DeleteRequest {
    static constexpr FTMsgCode kCode = FTMSG_DELETE;

    DeleteFlags flags;
    std::string path;  // with DeleteFlag::Start: below the browsed folder
};

template <class Io>
void Marshal(Io& io, DeleteRequest& m) {
    io(m.flags);
    // An answer in the dialogue is the flags alone.
    if (Io::kReads ? io.remaining() > 0 : m.flags.has(DeleteFlag::Start))
        io.string(m.path);
}

enum class DeleteReplyKind : uint32_t {
    Finished = 0x10000,
    FinishedWithSkips = 0x10008,
    Question = 0x20000,  // or an error; either waits for an answer
    NotAllowed = 0x30000,
    Cancelled = 0x50000,
    Working = 0x80000,  // names the folder; more follows unasked
};

struct DeleteReply {
    static constexpr FTMsgCode kCode = FTMSG_DELETE;

    DeleteReplyKind kind = DeleteReplyKind::Finished;
    QovResult result = QovResult::Ok;
    uint32_t systemError = 0;
    std::string path;
};

template <class Io>
void Marshal(Io& io, DeleteReply& m) {
    io(m.kind, m.result, m.systemError);
    CommMsgPackOptionalText(io, m.path);
}

// A question about a file, for a pane with Feature::FileDetails.
struct DeleteItemReply {
    static constexpr FTMsgCode kCode = FTMSG_DELETE_ITEM;

    DeleteReplyKind kind = DeleteReplyKind::Question;
    QovResult result = QovResult::Ok;
    uint32_t systemError = 0;
    FileDetails file;
    std::string path;
};

template <class Io>
void Marshal(Io& io, DeleteItemReply& m) {
    io(m.kind, m.result, m.systemError, m.file);
    io.string(m.path);
}

struct RenameRequest {
    static constexpr FTMsgCode kCode = FTMSG_RENAME;

    std::string oldPath;
    std::string newPath;
};

template <class Io>
void Marshal(Io& io, RenameRequest& m) {
    CommMsgPackText(io, m.oldPath, kPathFieldSize);
    CommMsgPackText(io, m.newPath, kPathFieldSize);
}

enum class CountMode : uint8_t { Folder = 0, Tree = 1, Stop = 2 };

struct CountRequest {
    static constexpr FTMsgCode kCode = FTMSG_COUNT;

    CountMode mode = CountMode::Folder;
    std::string path;  // a folder and a pattern
};

template <class Io>
void Marshal(Io& io, CountRequest& m) {
    io(m.mode);
    io.string(m.path);
}

enum class CountStatus : uint8_t { Done = 0, Counting = 1, Stopped = 2 };

// The totals so far.
struct CountReply {
    static constexpr FTMsgCode kCode = FTMSG_COUNT;

    CountStatus status = CountStatus::Done;
    uint32_t files = 0;
    QovInt64 bytes;
};

template <class Io>
void Marshal(Io& io, CountReply& m) {
    io(m.status, m.files, m.bytes);
}

struct VolumeRow {
    static constexpr size_t kTypeNameSize = 80;

    uint16_t drive = 0;  // 0 is A:
    uint16_t type = 0;   // the system's DRIVE_ constant
    QovInt64 totalBytes;
    QovInt64 usedBytes;
    QovInt64 freeBytes;
    std::string fileSystem;
    std::string label;
    std::string typeName;
};

template <class Io>
void Marshal(Io& io, VolumeRow& m) {
    io(m.drive, m.type, m.totalBytes, m.usedBytes, m.freeBytes);
    CommMsgPackText(io, m.fileSystem, kDriveNameSize);
    CommMsgPackText(io, m.label, kDriveNameSize);
    CommMsgPackText(io, m.typeName, VolumeRow::kTypeNameSize);
}

struct VolumesReply {
    static constexpr FTMsgCode kCode = FTMSG_VOLUMES;

    std::vector<VolumeRow> volumes;
};

template <class Io>
void Marshal(Io& io, VolumesReply& m) {
    CommMsgPackDriveList(io, m.volumes);
}

}  // namespace qov
