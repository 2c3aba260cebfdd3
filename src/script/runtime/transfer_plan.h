// The jobs that a COPY, MOVE, SYNC or CLONE asks for, and the rights that they need.
#pragma once

#include <optional>
#include <vector>

#include "engine/wire/job_messages.h"
#include "script/runtime/transfer_settings.h"

namespace qov {

constexpr bool IsTransfer(ScriptCommandId command) {
    return command == SCMD_COPY || command == SCMD_MOVE || command == SCMD_SYNC || command == SCMD_CLONE;
}

constexpr bool NeedsTwoSessions(ScriptCommandId command) {
    return command == SCMD_SYNC || command == SCMD_CLONE;
}

// With nobody to ask, a file that may not be overwritten is skipped, and one that may is not.
JobFlags WithUnattendedRules(JobFlags flags);

// The job from source to target, without its slot. Nothing when /D is no date.
std::optional<JobStartMsg> ForwardJob(const CmdLine& line, const TransferSettings& settings);

// The job that a SYNC or a CLONE runs the other way at the same time, if it has one.
std::optional<JobStartMsg> BackwardJob(ScriptCommandId command, const JobStartMsg& forward);

// Whether the statement synchronizes one named file both ways. When only one side has it, the other side's job finds
// nothing to send, and that is no failure.
bool SyncsOneFile(ScriptCommandId command, const JobStartMsg& forward);

// Whether the statement clones a set of files into a folder that it gives no pattern for. Nothing would be searched
// there, so nothing purged, and the folder would be no clone afterwards: such a statement is refused.
bool ClonesWithoutPurge(ScriptCommandId command, const JobStartMsg& forward);

// The hellos hold what this machine and what the host have granted.
QovResult CheckTransferRights(ScriptCommandId command, const JobStartMsg& forward, const FTHelloBody& local,
                              const FTHelloBody& host);

}  // namespace qov
