#include "common/threads/lock.h"

#include <iterator>

#include "common/threads/atomic.h"

namespace qov {
namespace {

// The first waiter publishes the event a moment after it has announced itself.
HANDLE KJLockWaitEventReady(const KJLock& lock) {
    for (;;) {
        if (const HANDLE event = KJAtomicRead(lock.event))
            return event;
        Sleep(0);
    }
}

HANDLE PublishEvent(KJLock& lock) {
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const HANDLE published = event ? event : INVALID_HANDLE_VALUE;
    KJAtomicExchange(lock.event, published);
    return published;
}

void PollWakeFlag(KJLock& lock) {
    constexpr DWORD kPauses[] = {0, 1, 11, 111, 1111};
    constexpr size_t kPollsPerPause = 100;
    constexpr size_t kLastStep = (std::size(kPauses) - 1) * kPollsPerPause;
    for (size_t step = 1; !KJAtomicExchange(lock.wakeFlag, false); step += step < kLastStep)
        Sleep(kPauses[step / kPollsPerPause]);
}

// Only the thread that was just woken runs this, but new waiters may arrive at any point.
void StopWaiting(KJLock& lock) {
    if (KJAtomicRead(lock.waiterCount) != 0) {
        KJAtomicDecrement(lock.waiterCount);
        return;
    }
    const HANDLE event = KJAtomicExchange(lock.event, nullptr);
    if (KJAtomicDecrementGet(lock.waiterCount) >= 0)
        KJAtomicExchange(lock.event, event);
    else if (event != INVALID_HANDLE_VALUE)
        CloseHandle(event);
}

void KJLockWait(KJLock& lock) {
    const HANDLE event = KJAtomicIncrementGet(lock.waiterCount) > 0 ? KJLockWaitEventReady(lock) : PublishEvent(lock);
    if (event == INVALID_HANDLE_VALUE)
        PollWakeFlag(lock);
    else
        WaitForSingleObject(event, INFINITE);
    StopWaiting(lock);
}

}  // namespace

void KJLockEnter(KJLock& lock) {
    const DWORD self = GetCurrentThreadId();
    if (KJAtomicIncrementGet(lock.lockCount) > 0) {
        if (KJAtomicRead(lock.owner) == self) {
            ++lock.recursion;
            return;
        }
        KJLockWait(lock);
    }
    KJAtomicExchange(lock.owner, self);
    lock.recursion = 0;
}

void KJLockLeave(KJLock& lock) {
    if (KJAtomicRead(lock.owner) != GetCurrentThreadId())
        return;
    if (lock.recursion > 0) {
        --lock.recursion;
        KJAtomicDecrement(lock.lockCount);
        return;
    }
    KJAtomicExchange(lock.owner, 0);
    if (KJAtomicDecrementGet(lock.lockCount) < 0)
        return;
    const HANDLE event = KJLockWaitEventReady(lock);
    if (event == INVALID_HANDLE_VALUE)
        KJAtomicExchange(lock.wakeFlag, true);
    else
        SetEvent(event);
}

}  // namespace qov
