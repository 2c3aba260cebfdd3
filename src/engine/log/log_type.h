// The kinds of event that jobs report and that the transfer log records.
#pragma once

#include <cstdint>
#include <string_view>

namespace qov {

enum class LogType : uint32_t {
    Unknown = 0,

    // The report kinds of a job.
    ReadName = 1,
    WriteName = 2,
    ReadOpen = 3,
    WriteOpen = 4,
    ReadBlock = 5,
    WriteBlock = 6,
    ReadClose = 7,
    WriteClose = 8,
    FileDeleted = 9,
    FolderDeleted = 10,
    FileCancelled = 11,
    WriteErrorSkipped = 12,
    FileNewer = 13,
    AttributesDiffer = 14,  // has no row, so it is logged as Unknown
    FileMissing = 15,
    FolderMissing = 16,
    FileSkipped = 17,
    LockedForRead = 18,
    LockedForWrite = 19,
    DeltaCancelled = 20,
    FolderCreated = 21,

    LogVersion = 32,
    LogWriteOpen = 33,
    LogWriteClose = 34,
    LogOpen = 35,
    LogClose = 36,

    // Statements.
    SyntaxError = 37,
    Connect = 38,
    ConnectEnd = 39,
    Call = 40,
    CallEnd = 41,
    Set = 42,
    Wait = 43,
    WaitEnd = 44,
    Run = 45,
    RunEnd = 46,
    Copy = 47,
    CopyEnd = 48,
    Move = 49,
    MoveEnd = 50,
    Sync = 51,
    SyncEnd = 52,
    Clone = 53,
    CloneEnd = 54,
    Delete = 55,
    DeleteEnd = 56,
    Logoff = 57,
    LogoffEnd = 58,
    Restart = 59,
    RestartEnd = 60,
    PowerOff = 61,
    PowerOffEnd = 62,
    Lock = 63,
    LockEnd = 64,
    UserCommand = 65,
    UserCommandEnd = 66,
};

struct LogTypeRow {
    LogType type;
    uint32_t category;     // the image of such an entry in a history tree
    std::string_view tag;  // ten characters
    const char* text;
};

// Both give the row of LogType::Unknown when they find nothing.
const LogTypeRow& LogTypeFind(LogType type);
const LogTypeRow& LogTypeFindTag(std::string_view tag);

}  // namespace qov
