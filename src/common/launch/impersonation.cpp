#include "common/launch/impersonation.h"

#include "common/launch/binding.h"

namespace qov {

DWORD KJImpersonateUser(UserContext context) {
    return ProcessExecBinding().impersonate(context);
}

Impersonation::~Impersonation() {
    if (error_ != ERROR_SUCCESS)
        return;
    const DWORD lastError = GetLastError();
    ProcessExecBinding().impersonate(kOwnIdentity);
    SetLastError(lastError);
}

}  // namespace qov
