#include "engine/log/log_type.h"

#include <algorithm>
#include <iterator>

namespace qov {
namespace {

// Positions in the image list of the history trees.
enum Image : uint32_t {
    kCopyImage = 0,
    kCloneImage = 1,
    kSyncImage = 2,
    kMoveImage = 3,
    kDeletedImage = 5,
    kUnknownImage = 6,
    kCallImage = 8,
    kLogImage = 10,
    kSetImage = 11,
    kWaitImage = 12,
    kRunImage = 13,
    kEventImage = 14,
    kDeleteImage = 15,
    kLogoffImage = 16,
    kRestartImage = 17,
    kPowerOffImage = 18,
    kLockImage = 19,
    kUserCommandImage = 20,
};

// The last row ends every search.
constexpr LogTypeRow LogTypeTable[] = {
    {LogType::ReadName, kEventImage, "FILE RNAME", "Read name"},
    {LogType::WriteName, kEventImage, "FILE WNAME", "Write name"},
    {LogType::ReadOpen, kEventImage, "FILE ROPEN", "Read open"},
    {LogType::WriteOpen, kEventImage, "FILE WOPEN", "Write open"},
    {LogType::ReadBlock, kEventImage, "FILE RBLK ", "Read block"},
    {LogType::WriteBlock, kEventImage, "FILE WBLK ", "Write block"},
    {LogType::DeltaCancelled, kEventImage, "FILE DEL C", ""},
    {LogType::FolderCreated, kEventImage, "DIR CREATE", ""},
    {LogType::ReadClose, kEventImage, "FILERCLOSE", "Read close"},
    {LogType::WriteClose, kEventImage, "FILEWCLOSE", "Write close"},
    {LogType::FileDeleted, kDeletedImage, "FILE DEL  ", "Delete file"},
    {LogType::FolderDeleted, kDeletedImage, "DIR DEL   ", "Delete dir"},
    {LogType::FileCancelled, kEventImage, "FILE CAN  ", "Cancel file"},
    {LogType::WriteErrorSkipped, kEventImage, "WRITE ERR ", "Skip write error"},
    {LogType::FileNewer, kEventImage, "FILE NEWER", "Skipped due to timestamp"},
    {LogType::FileMissing, kEventImage, "FILE NO EX", "Files does not exist"},
    {LogType::FolderMissing, kEventImage, "DIR NO EX ", "Path does not exist"},
    {LogType::FileSkipped, kEventImage, "FILE SKIP ", "File skipped"},
    {LogType::LockedForRead, kEventImage, "FILE LOCKR", "File locked for read"},
    {LogType::LockedForWrite, kEventImage, "FILE LOCKW", "File locked for write"},
    {LogType::LogVersion, kLogImage, "LOG VER   ", "Log Version"},
    {LogType::LogWriteOpen, kLogImage, "LWR OPEN  ", "Log Open Write"},
    {LogType::LogWriteClose, kLogImage, "LWR CLOSE ", "Log Close Write"},
    {LogType::LogOpen, kLogImage, "LOG OPEN  ", "Log Open"},
    {LogType::LogClose, kLogImage, "LOG CLOSE ", "Log Close"},
    {LogType::SyntaxError, kEventImage, "ERROR     ", "Syntax Error"},
    {LogType::Connect, kEventImage, "CONNECT   ", "Connect"},
    {LogType::ConnectEnd, kEventImage, "CONNECTEND", "Connect End"},
    {LogType::Call, kCallImage, "CALL      ", "Call"},
    {LogType::CallEnd, kEventImage, "CALLEND   ", "Call End"},
    {LogType::Set, kSetImage, "SET       ", "Set"},
    {LogType::Wait, kWaitImage, "WAIT      ", "Wait"},
    {LogType::WaitEnd, kWaitImage, "WAIT END  ", "Wait End"},
    {LogType::Run, kRunImage, "RUN       ", "Run"},
    {LogType::RunEnd, kRunImage, "RUN END   ", "Run End"},
    {LogType::Copy, kCopyImage, "COPY      ", "Copy"},
    {LogType::CopyEnd, kEventImage, "COPY END  ", "Copy End"},
    {LogType::Move, kMoveImage, "MOVE      ", "Move"},
    {LogType::MoveEnd, kEventImage, "MOVE END  ", "Move End"},
    {LogType::Sync, kSyncImage, "SYNC      ", "Sync"},
    {LogType::SyncEnd, kEventImage, "SYNC END  ", "Sync End"},
    {LogType::Clone, kCloneImage, "CLONE     ", "Clone"},
    {LogType::CloneEnd, kEventImage, "CLONE END ", "Clone End"},
    {LogType::Delete, kDeleteImage, "DELETE    ", "Delete"},
    {LogType::DeleteEnd, kDeleteImage, "DELETE END", "Delete End"},
    {LogType::Logoff, kLogoffImage, "LOGOFF    ", "Logoff"},
    {LogType::LogoffEnd, kLogoffImage, "LOGOFF END", "Logoff End"},
    {LogType::Restart, kRestartImage, "RSTART    ", "Restart"},
    {LogType::RestartEnd, kRestartImage, "RSTART END", "Restart End"},
    {LogType::PowerOff, kPowerOffImage, "POFF      ", "PowerOff"},
    {LogType::PowerOffEnd, kPowerOffImage, "POFF END  ", "PowerOff End"},
    {LogType::Lock, kLockImage, "LOCK      ", "LockWorkstation"},
    {LogType::LockEnd, kLockImage, "LOCK END  ", "LockWorkstation End"},
    {LogType::UserCommand, kUserCommandImage, "USERCMD   ", "User Command"},
    {LogType::UserCommandEnd, kUserCommandImage, "USERCMDEND", "User Command End"},
    {LogType::Unknown, kUnknownImage, "!UNKNOWN! ", "Unknown"},
};

template <class Predicate>
const LogTypeRow& FindRow(Predicate matches) {
    return *std::find_if(std::begin(LogTypeTable), std::end(LogTypeTable) - 1, matches);
}

}  // namespace

const LogTypeRow& LogTypeFind(LogType type) {
    return FindRow([&](const LogTypeRow& row) { return row.type == type; });
}

const LogTypeRow& LogTypeFindTag(std::string_view tag) {
    return FindRow([&](const LogTypeRow& row) { return row.tag == tag; });
}

}  // namespace qov
