// Acting as the user of a remote session.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qov {

// Stands for a session's user; it comes with the rights. Only the host library knows what it means.
using UserContext = uint32_t;
constexpr UserContext kOwnIdentity = 0;

// Switches the calling thread; 0 or a system error. Without the host library the contexts 0 to 2 change nothing and
// all others fail with ERROR_INVALID_HANDLE. Prefer Impersonation.
[[nodiscard]] DWORD KJImpersonateUser(UserContext context);

// The calling thread acts as the user for as long as this lives, unless Error() says otherwise. Scopes do not nest:
// the end of any of them returns to the module's own identity. The thread's last error survives the switch back.
class Impersonation {
public:
    explicit Impersonation(UserContext context) : error_(KJImpersonateUser(context)) {}
    ~Impersonation();
    Impersonation(const Impersonation&) = delete;
    Impersonation& operator=(const Impersonation&) = delete;

    // Not 0: the operation must be skipped and this reported.
    [[nodiscard]] DWORD Error() const { return error_; }

private:
    const DWORD error_;
};

}  // namespace qov
