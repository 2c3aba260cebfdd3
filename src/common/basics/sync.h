// A lock and a condition that stay out of the kernel while nobody waits. Use them with std::scoped_lock and
// std::unique_lock.
#pragma once

#include <windows.h>

#include <mutex>

namespace qov {

// Not recursive.
class Mutex {
public:
    constexpr Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

private:
    friend class Condition;
    SRWLOCK lock_ = SRWLOCK_INIT;
};

class Condition {
public:
    constexpr Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    void NotifyOne() { WakeConditionVariable(&condition_); }
    void NotifyAll() { WakeAllConditionVariable(&condition_); }

    template <class Predicate>
    void Wait(std::unique_lock<Mutex>& lock, Predicate ready) {
        while (!ready())
            SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_, INFINITE, 0);
    }

    // False when the time ran out first.
    template <class Predicate>
    bool WaitFor(std::unique_lock<Mutex>& lock, DWORD milliseconds, Predicate ready) {
        const DWORD start = GetTickCount();
        while (!ready()) {
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= milliseconds)
                return false;
            SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_, milliseconds - elapsed, 0);
        }
        return true;
    }

private:
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

}  // namespace qov
