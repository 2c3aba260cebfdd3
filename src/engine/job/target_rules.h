// The receiving side's judgement of a target: whether it exists, and whether it may be overwritten.
#pragma once

#include <cstdint>
#include <string>

#include "common/launch/impersonation.h"
#include "engine/job/outcome.h"
#include "engine/wire/file_messages.h"

namespace qov {

// Ok when the incoming file may replace the existing one; else why it is skipped, or what to ask the user.
// Write times that differ by `tolerance` seconds at most are equal.
QovResult JudgeExistingTarget(const FileBeginMsg& incoming, const KJFileEntry& existing, uint32_t tolerance);

// The answer to a clone's question about a file, or about a folder when the path ends in its separator. FileNotFound
// makes the other side delete, so it is given only when the folder that lacks the item could be read.
JobOutcome TestExistence(const std::string& path, UserContext context);

}  // namespace qov
