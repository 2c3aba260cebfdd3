#include "engine/files/error_mode.h"

namespace qov {
namespace {

constexpr UINT kNoFileBoxes = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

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

NoErrorBoxes::NoErrorBoxes(UserContext context) {
    if (const Impersonation user(context); !user.Error())
        scope_.emplace(kNoFileBoxes);
}

}  // namespace qov
