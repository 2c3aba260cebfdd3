// What a folder search tells about a file, and what messages pass on.
#pragma once

#include <cstdint>
#include <string>

#include "common/basics/flags.h"
#include "engine/util/date_time.h"
#include "engine/util/int64.h"

namespace qov {

// The values are the system's.
enum class FileAttribute : uint8_t { ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Folder = 0x10, Archive = 0x20 };
using FileAttributes = Flags<FileAttribute>;

struct FileDates {
    QovDateTime write;
    QovDateTime creation;
    QovDateTime access;

    friend bool operator==(const FileDates&, const FileDates&) = default;
};

template <class Io>
void Marshal(Io& io, FileDates& m) {
    io(m.write, m.creation, m.access);
}

struct KJFileEntry {
    FileDates dates;
    FileAttributes attributes;
    QovInt64 size;
    std::string name;
    std::string shortName;  // the long name again when there is no other

    bool IsFolder() const { return attributes.has(FileAttribute::Folder); }
    bool IsDots() const { return name == "." || name == ".."; }
};

// "rahs", with a dash for each attribute that is not set.
inline std::string QovAttrToText(FileAttributes attributes) {
    const auto letter = [&](FileAttribute attribute, char c) { return attributes.has(attribute) ? c : '-'; };
    return {letter(FileAttribute::ReadOnly, 'r'), letter(FileAttribute::Archive, 'a'),
            letter(FileAttribute::Hidden, 'h'), letter(FileAttribute::System, 's')};
}

}  // namespace qov
