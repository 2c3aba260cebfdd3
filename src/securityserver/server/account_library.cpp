#include "securityserver/server/account_library.h"

#include <utility>

#include "common/basics/fixed_text.h"
#include "securityserver/base/trace.h"
#include "securityserver/protocol/group_id.h"
#include "securityserver/protocol/packet.h"

namespace qov {
namespace {

constexpr DWORD kAskAgainMs = 500;

}  // namespace

uint32_t AccountLibrary::KvrAmLibLoad(KvrSetup& setup) {
    library_ = Library("AMLIB");
    if (!library_) {
        KvrTrace(KvrLevel::Critical, "AMLIB load failed");
        return KVR_ERR_DB_LOAD;
    }
    if (!BindAll()) {
        library_ = {};
        KvrTrace(KvrLevel::Critical, "AMLIBA missing entry point");
        return KVR_ERR_DB_ENTRY;
    }

    const uint32_t error = api_.AmLogon(&setup);
    setup.flags |= KVR_FLAG_LOGGED_ON;
    KvrTracePlain(" got flags pKvrSetup->Flags : 0x%X", setup.flags);
    if (error != 0) {
        KvrTrace(KvrLevel::Critical, "AMLIBA login failed error : 0x%x.", error);
        return error;
    }
    loggedOn_ = &setup;

    // Before the scheduler starts, which may read the setup.
    const KvrGroupId serverId = KvrMakeGroupId(FieldText(setup.serverId), setup.prefix);
    std::ranges::copy(AsText(BytesOf(serverId)), setup.serverId);
    return scheduler_.Start([this] { KvrAmSchedulerThread(); }, kKvrThreadStack) ? 0 : KVR_ERR_THREAD;
}

bool AccountLibrary::BindAll() {
    const Library& from = library_;
    return from.Bind(api_.AmLogon, "_AmLogon@4") && from.Bind(api_.AmLogoff, "_AmLogoff@4") &&
           from.Bind(api_.AmQuery, "_AmQuery@8") && from.Bind(api_.AmLog, "_AmLog@4") &&
           from.Bind(api_.AmState, "_AmState@4") && from.Bind(api_.AmScheduler, "_AmScheduler@4") &&
           from.Bind(api_.AmSmartCardValue, "_AmSmartCardValue@8") &&
           from.Bind(api_.AmSmartCardVerify, "_AmSmartCardVerify@20") &&
           from.Bind(api_.AmFindDNByUPN, "_AmFindDNByUPN@8") &&
           from.Bind(api_.AmFindAccountNameByUPN, "_AmFindAccountNameByUPN@8") &&
           from.Bind(api_.AmFindDomainFromUPN, "_AmFindDomainFromUPN@8");
}

void AccountLibrary::KvrAmSchedulerThread() const {
    KvrTracePlain(" calling pAmScheduler from thread ");
    api_.AmScheduler(loggedOn_);
    KvrTracePlain(" return pAmScheduler from thread ");
}

void AccountLibrary::LogOff() {
    if (scheduler_.Joinable()) {
        KvrTracePlain(" calling pAmScheduler with NULL waiting... ");
        // The request reaches only a call that is running, and the thread may not have got that far yet.
        do
            api_.AmScheduler(nullptr);
        while (WaitForSingleObject(scheduler_.Handle(), kAskAgainMs) == WAIT_TIMEOUT);
        scheduler_.Join();
        KvrTracePlain(" return from pAmScheduler with NULL");
    }
    if (KvrSetup* const setup = std::exchange(loggedOn_, nullptr))
        api_.AmLogoff(setup);
}

void AccountLibrary::ReportState(const KvrAddress& server) const {
    if (library_)
        api_.AmState(&server);
}

}  // namespace qov
