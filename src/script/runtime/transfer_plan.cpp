#include "script/runtime/transfer_plan.h"

#include "engine/app/validators.h"
#include "engine/files/name_rules.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr size_t kMaxDateLength = 19;
constexpr unsigned kFirstFileYear = 1980;

constexpr Rights2 kAllSpecialRights = {Right2::SendMessages, Right2::ReceiveMessages, Right2::Inventory};

bool IsSpecialFile(const JobStartMsg& job, Rights2 rights) {
    return InventoryValidateCopyFromHost(rights, job.source) || InventoryValidateCopyToHost(rights, job.target) ||
           SendMessageValidateCopyToHost(rights, job.target);
}

}  // namespace

JobFlags WithUnattendedRules(JobFlags flags) {
    return flags.set(JobFlag::SkipExisting, !flags.has(JobFlag::OverwriteExisting))
        .set(JobFlag::SkipReadOnly, !flags.has(JobFlag::OverwriteReadOnly))
        .set(JobFlag::SkipHidden, !flags.has(JobFlag::OverwriteHidden))
        .set(JobFlag::SkipSystem, !flags.has(JobFlag::OverwriteSystem));
}

std::optional<JobStartMsg> ForwardJob(const CmdLine& line, const TransferSettings& settings) {
    JobStartMsg job{.flags = settings.transferFlags,
                    .onError = static_cast<uint32_t>(settings.onError),
                    .source = *CmdLineGetString(line, SP_Source),
                    .target = *CmdLineGetString(line, SP_Target)};
    if (CmdLineFind(line, SP_D)) {
        const auto date = QovDateParse(*CmdLineGetString(line, SP_D, kMaxDateLength), kFirstFileYear);
        if (!date)
            return std::nullopt;
        job.dateFilter = *date;
    }

    const ScriptCommandId command = CmdLineGetCommandId(line);
    if (!NeedsTwoSessions(command) && job.source.find('*') == std::string::npos)
        job.flags.clear(JobFlag::Subfolders);
    if (command == SCMD_MOVE)
        job.flags.set(JobFlag::DeleteSource);
    if (command == SCMD_SYNC)
        job.flags.set(JobFlag::CompareTimes);
    if (command == SCMD_CLONE)
        job.flags.set(JobFlag::IncludeHidden);
    return job;
}

std::optional<JobStartMsg> BackwardJob(ScriptCommandId command, const JobStartMsg& forward) {
    if (!NeedsTwoSessions(command) || forward.flags.has(JobFlag::OneWay))
        return std::nullopt;

    JobStartMsg job = forward;
    std::swap(job.source, job.target);
    job.flags.set(JobFlag::FromHost, !forward.flags.has(JobFlag::FromHost));
    if (command == SCMD_CLONE)
        job.flags.set({JobFlag::Purge, JobFlag::TestExistence});
    return job;
}

bool SyncsOneFile(ScriptCommandId command, const JobStartMsg& forward) {
    const auto namesOneFile = [](std::string_view path) {
        const std::string_view file = QovPathSplitFile(path).file;
        return !file.empty() && !HasWildcards(file);
    };
    return command == SCMD_SYNC && !forward.flags.hasAny({JobFlag::OneWay, JobFlag::UpdateOnly}) &&
           namesOneFile(forward.source) && namesOneFile(forward.target);
}

bool ClonesWithoutPurge(ScriptCommandId command, const JobStartMsg& forward) {
    const std::string_view target = QovPathSplitFile(forward.target).file;
    return command == SCMD_CLONE && HasWildcards(QovPathSplitFile(forward.source).file) &&
           (target.empty() || target == ".");
}

QovResult CheckTransferRights(ScriptCommandId command, const JobStartMsg& forward, const FTHelloBody& local,
                              const FTHelloBody& host) {
    const bool fromHost = forward.flags.has(JobFlag::FromHost);
    // From the host, it is the host's own check that decides about the special files.
    if (!NeedsTwoSessions(command) && IsSpecialFile(forward, fromHost ? kAllSpecialRights : host.rights2))
        return QovResult::Ok;

    const Rights source = fromHost ? host.rights : local.rights;
    const Rights target = fromHost ? local.rights : host.rights;
    const bool twoWay = command == SCMD_SYNC && !forward.flags.has(JobFlag::OneWay);
    const bool readsTarget = twoWay || command == SCMD_CLONE;
    if (!source.has(Right::Read) || (readsTarget && !target.has(Right::Read)))
        return QovResult::NoReadRight;
    if (!target.has(Right::Write) || (twoWay && !source.has(Right::Write)))
        return QovResult::NoWriteRight;
    return QovResult::Ok;
}

}  // namespace qov
