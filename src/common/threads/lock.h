// A recursive lock that needs a kernel object only while threads contend for it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace qov {

// Constant-initialised, so it is usable from static data before any constructor has run.
struct KJLock {
    std::atomic<int32_t> lockCount{-1};  // entries, made or pending, less one
    std::atomic<DWORD> owner{0};
    uint32_t recursion = 0;                // the owner's entries beyond the first
    std::atomic<int32_t> waiterCount{-1};  // waiting threads less one
    std::atomic<HANDLE> event{nullptr};    // INVALID_HANDLE_VALUE: none could be made, so waiters poll wakeFlag
    std::atomic<bool> wakeFlag{false};
};

void KJLockEnter(KJLock& lock);

// Does nothing on a thread that does not own the lock.
void KJLockLeave(KJLock& lock);

class KJLockGuard {
public:
    explicit KJLockGuard(KJLock& lock) : lock_(lock) { KJLockEnter(lock_); }
    ~KJLockGuard() { KJLockLeave(lock_); }
    KJLockGuard(const KJLockGuard&) = delete;
    KJLockGuard& operator=(const KJLockGuard&) = delete;

private:
    KJLock& lock_;
};

}  // namespace qov
