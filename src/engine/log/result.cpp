#include "engine/log/result.h"

#include <algorithm>
#include <iterator>

#include "qov/qov.h"

namespace qov {
namespace {

using enum QovResult;

// The last row ends every search. Applications may compare these texts, so their spelling stays as it is.
constexpr QovErrorRow QovErrorTable[] = {
    {Ok, "No Error"},
    {SyntaxError, "Syntax error"},
    {InvalidCommand, "Invalid command"},
    {MemoryError, "Memory error"},
    {ScriptBusy, "Script busy"},
    {Cancelled, "Command cancelled"},
    {ScriptNotInitialized, "Script not initialized"},
    {NotSupported, "Command not supported by host"},
    {LogOpenError, "Error opening log file"},
    {LogWriteError, "Error writing log file"},
    {LogVersion, "Invalid log version"},
    {NoReadRight, "User does not have read rights"},
    {NoWriteRight, "User does not have write rights"},
    {ProgramTimeout, "Program timeout"},
    {FolderNotEmpty, "Folder not empty"},
    {PathNotFound, "Path does not exist"},
    {FileNotFound, "File does not exist"},
    {FileExists, "File already exist"},
    {ReadOnlyFile, "Read-only File"},
    {HiddenFile, "Hidden file"},
    {SystemFile, "System file"},
    {SkippedTimestamp, "Skipped due to timestamp"},
    {AttributesDiffer, "Timestamp and name identical, other attributtes differ"},
    {OpenReadError, "Error opening file for read"},
    {OpenWriteError, "Error opening file for write"},
    {SkippedDate, "Skipped due to date"},
    {SkippedAttribute, "Skipped due to attribute"},
    {SkippingFile, "Skipping file"},
    {FileLocked, "File is locked"},
    {DiskFull, "Disk full"},
    {IoError, "I/O Error"},
    {CommError, "Communication Error"},
    {InternalError, "Internal error"},
};

}  // namespace

const QovErrorRow& QovErrorFind(QovResult code) {
    return *std::find_if(std::begin(QovErrorTable), std::end(QovErrorTable) - 1,
                         [&](const QovErrorRow& row) { return row.code == code; });
}

}  // namespace qov

const char* QOV_CALL QovErrorString(uint32_t code) {
    return qov::QovErrorFind(static_cast<qov::QovResult>(code)).text;
}
