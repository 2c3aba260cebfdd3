#include "engine/files/error_mode.h"

#include "common/basics/sync.h"

namespace qov {
namespace {

constexpr UINT kNoFileBoxes = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

Mutex scopeMutex;
unsigned scopeCount = 0;
UINT modeBeforeScopes = 0;

}  // namespace

UINT KJErrorModeSave(UINT fallback, UserContext context) {
    const Impersonation user(context);
    if (user.Error())
        return fallback;
    const UINT previous = GetErrorMode();
    SetErrorMode(previous | kNoFileBoxes);
    return previous;
}

void KJErrorModeRestore(UINT mode, UserContext context) {
    const Impersonation user(context);
    SetErrorMode(mode);
}

NoErrorBoxes::NoErrorBoxes(UserContext context) : context_(context) {
    const std::scoped_lock lock(scopeMutex);
    const UINT previous = KJErrorModeSave(GetErrorMode(), context_);
    if (scopeCount++ == 0)
        modeBeforeScopes = previous;
}

NoErrorBoxes::~NoErrorBoxes() {
    const std::scoped_lock lock(scopeMutex);
    if (--scopeCount == 0)
        KJErrorModeRestore(modeBeforeScopes, context_);
}

}  // namespace qov
