#include "engine/job/rights.h"

#include "engine/app/validators.h"

namespace qov {
namespace {

bool MayReadInGeneral(const FTHelloBody& granted, JobFlags flags) {
    const bool deletes = flags.hasAny({JobFlag::DeleteSource, JobFlag::Purge});
    return granted.rights.has(Right::Read) && (!deletes || granted.rights.has(Right::Write));
}

}  // namespace

QovResult CheckSourceRights(const FTHelloBody& granted, JobFlags flags, std::string_view source) {
    if (MayReadInGeneral(granted, flags) || InventoryValidateCopyFromHost(granted.rights2, source))
        return QovResult::Ok;
    return granted.rights.has(Right::Read) ? QovResult::NoWriteRight : QovResult::NoReadRight;
}

QovResult CheckTargetRights(const FTHelloBody& granted, JobFlags flags, std::string_view target) {
    if (flags.has(JobFlag::TestExistence))
        return granted.rights.has(Right::Read) ? QovResult::Ok : QovResult::NoReadRight;
    const bool allowed = granted.rights.has(Right::Write) || InventoryValidateCopyToHost(granted.rights2, target) ||
                         SendMessageValidateCopyToHost(granted.rights2, target);
    return allowed ? QovResult::Ok : QovResult::NoWriteRight;
}

QovResult CheckDeleteRights(const FTHelloBody& granted, const DelRequest& request) {
    const bool allowed = granted.rights.has(Right::Write) || (!request.flags.has(DeleteFlag::Folder) &&
                                                              InventoryValidateDelete(granted.rights2, request.path));
    return allowed ? QovResult::Ok : QovResult::NoWriteRight;
}

JobFlags PermittedFlags(const FTHelloBody& granted, JobFlags flags) {
    return MayReadInGeneral(granted, flags) ? flags : flags.without(JobFlag::Subfolders);
}

}  // namespace qov
