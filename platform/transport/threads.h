// The library's threads, and how they share state and wait.
#pragma once

#include <winsock2.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>

namespace rurov {

inline constexpr DWORD kMillisecondsPerSecond = 1000;

class Deadline {
public:
    static Deadline Never() { return Deadline(INFINITE); }
    explicit Deadline(DWORD milliseconds) : start_(GetTickCount()), length_(milliseconds) {}

    // In the form that Windows waits take.
    DWORD Left() const { return length_ == INFINITE ? INFINITE : length_ - std::min(length_, GetTickCount() - start_); }

private:
    DWORD start_;
    DWORD length_;
};

// A lock together with the one condition "something under it has changed".
class Monitor {
public:
    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }
    void Notify() { WakeAllConditionVariable(&changed_); }

    // With the lock held. False when the deadline came first.
    template <class Predicate>
    bool Wait(Predicate ready, Deadline deadline = Deadline::Never()) {
        while (!ready()) {
            const DWORD left = deadline.Left();
            if (left == 0)
                return false;
            SleepConditionVariableSRW(&changed_, &lock_, left, 0);
        }
        return true;
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
};

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The process-wide instance of a type. It is never destroyed, because the library's threads run until the process ends.
template <class T>
T& Shared() {
    static T& instance = *new T;
    return instance;
}

// Runs `work` on a thread of its own. Whatever it needs, it must own.
[[nodiscard]] bool StartThread(std::function<void()> work) noexcept;

}  // namespace rurov
