// The account-manager library AMLIB, from logon to logoff, with its scheduler's thread.
#pragma once

#include "common/threads/thread.h"
#include "securityserver/service/account_api.h"
#include "securityserver/transport/library.h"

namespace qov {

constexpr size_t kKvrThreadStack = 20480;

class AccountLibrary {
public:
    // The library completes the setup, and may use it until it has logged off.
    [[nodiscard]] uint32_t KvrAmLibLoad(KvrSetup& setup);

    // Ends the scheduler and logs off; the library stays loaded until the object goes.
    void LogOff();
    ~AccountLibrary() { LogOff(); }

    const AccountApi& Api() const { return api_; }

    // Does nothing while the library is not loaded.
    void ReportState(const KvrAddress& server) const;

private:
    bool BindAll();
    void KvrAmSchedulerThread() const;

    Library library_;
    AccountApi api_{};
    KvrSetup* loggedOn_ = nullptr;
    QovThread scheduler_;
};

}  // namespace qov
