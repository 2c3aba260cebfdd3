// How an operation can end, and the words for it.
#pragma once

#include <cstdint>

namespace qov {

// A peer or the application may bring any other number.
enum class QovResult : uint32_t {
    Ok = 0,
    SyntaxError = 1,
    InvalidCommand = 2,
    MemoryError = 3,
    ScriptBusy = 4,
    Cancelled = 5,
    ScriptNotInitialized = 6,
    NotCommandManager = 7,
    NotJobSession = 8,
    LinkState = 9,  // no link, or one that is already in use
    LogOpenError = 10,
    LogWriteError = 11,
    LogVersion = 12,
    ConnectNotTaken = 13,
    NoReadRight = 14,
    NoWriteRight = 15,
    ProgramTimeout = 16,
    NotSupported = 17,
    UnknownSlot = 32,
    FolderNotEmpty = 33,
    PathNotFound = 34,
    FileNotFound = 35,
    FileExists = 36,
    ReadOnlyFile = 37,
    HiddenFile = 38,
    SystemFile = 39,
    SkippedTimestamp = 40,
    AttributesDiffer = 41,
    OpenReadError = 42,
    OpenWriteError = 43,
    SkippedDate = 44,
    SkippedAttribute = 45,
    SkippingFile = 46,
    FileLocked = 47,
    DiskFull = 48,
    IoError = 80,
    CommError = 81,
    ChecksumMismatch = 160,
    InternalError = 255,
};

constexpr uint32_t ToCode(QovResult result) {
    return static_cast<uint32_t>(result);
}

struct QovErrorRow {
    QovResult code;
    const char* text;
};

// The row of InternalError for a code that has no text of its own.
const QovErrorRow& QovErrorFind(QovResult code);

}  // namespace qov
