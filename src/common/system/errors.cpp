#include "common/system/errors.h"

#include "common/threads/lock.h"

namespace qov {
namespace {

struct ErrorModeState {
    KJLock lock;
    unsigned scopes = 0;
    UINT original = 0;
    UINT added = 0;
};

constinit ErrorModeState state;

}  // namespace

ErrorModeScope::ErrorModeScope(UINT mode) {
    const KJLockGuard guard(state.lock);
    if (state.scopes++ == 0) {
        state.original = SetErrorMode(mode);
        state.added = 0;
    }
    state.added |= mode;
    SetErrorMode(state.original | state.added);
}

ErrorModeScope::~ErrorModeScope() {
    const KJLockGuard guard(state.lock);
    if (--state.scopes == 0)
        SetErrorMode(state.original);
}

}  // namespace qov
