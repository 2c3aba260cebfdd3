// The field encodings that messages share, beyond those that the reader and the writer know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/basics/bytes.h"
#include "engine/log/result.h"
#include "engine/util/file_entry.h"
#include "engine/wire/flags.h"

namespace qov {

// The sizes of text fields, terminator included.
constexpr size_t kFolderFieldSize = 260;
constexpr size_t kNameFieldSize = 300;
constexpr size_t kPathFieldSize = 560;

// A text in a field of `size` bytes. A text that leaves no room for its terminator is an error, in both directions.
inline void CommMsgPackText(ByteReader& io, std::string& text, size_t size) {
    ByteReader field(io.take(size));
    field.string(text);
    if (!field.ok())
        io.fail();
}

inline void CommMsgPackText(ByteWriter& io, const std::string& text, size_t size) {
    ByteWriter field(io.take(size));
    field.string(text);
    field.padding(field.remaining());
    if (!field.ok())
        io.fail();
}

// A text that ends a body and may be absent, which reads as empty.
inline void CommMsgPackOptionalText(ByteReader& io, std::string& text) {
    if (io.remaining() > 0)
        io.string(text);
}

inline void CommMsgPackOptionalText(ByteWriter& io, const std::string& text) {
    if (!text.empty())
        io.string(text);
}

// `count` rows. Reading stops at the first error, so a false count costs no memory.
template <class Row>
void CommMsgPackRows(ByteReader& io, std::vector<Row>& rows, size_t count) {
    while (rows.size() < count && io.ok())
        io(rows.emplace_back());
}

template <class Row>
void CommMsgPackRows(ByteWriter& io, const std::vector<Row>& rows, size_t) {
    io(rows);
}

// An unused word, a count, and that many rows.
template <class Io, class Row>
void CommMsgPackDriveList(Io& io, std::vector<Row>& rows) {
    auto count = static_cast<uint16_t>(rows.size());
    io.padding(sizeof(uint16_t));
    io(count);
    CommMsgPackRows(io, rows, count);
}

// The most rows that a list of drives or volumes holds.
constexpr size_t kMaxDriveRows = 23;
constexpr size_t kDriveNameSize = 50;

struct DriveRow {
    uint16_t drive = 0;  // 0 is A:
    uint16_t type = 0;   // the system's DRIVE_ constant
    std::string name;
};

template <class Io>
void Marshal(Io& io, DriveRow& m) {
    io(m.drive, m.type);
    io.padding(1);
    CommMsgPackText(io, m.name, kDriveNameSize);
}

using DriveList = std::vector<DriveRow>;

// The fate of one file or folder: FTMSG_FILE_REPLY, FTMSG_FILE_STATE, and the replies to FTMSG_MKDIR and FTMSG_RENAME.
struct ResultBlock {
    uint32_t slotId = 0;
    QovResult status = QovResult::Ok;
    uint32_t systemError = 0;
    QovInt64 size;  // of the existing target, for a delta transfer
    JobFlags flags;
    bool delta = false;
};

template <class Io>
void Marshal(Io& io, ResultBlock& m) {
    io(m.slotId, m.status, m.systemError, m.size, m.flags, m.delta);
}

// The file that a question is about.
struct FileDetails {
    FileDates dates;
    FileAttributes attributes;
    QovInt64 size;
};

template <class Io>
void Marshal(Io& io, FileDetails& m) {
    io(m.dates, m.attributes, m.size);
}

// The 901 bytes of a whole entry.
template <class Io>
void Marshal(Io& io, KJFileEntry& m) {
    io(m.dates, m.attributes, m.size);
    io.padding(sizeof(QovInt64));
    CommMsgPackText(io, m.name, kNameFieldSize);
    CommMsgPackText(io, m.shortName, kPathFieldSize);
}

}  // namespace qov
