// Lock objects: binary semaphores, known by number.
#include <rurov.h>

#include "threads.h"

using namespace rurov;

namespace {

struct Lock {
    Monitor monitor;
    bool exists = false;
    bool taken = false;
    unsigned generation = 0;  // tells a waiter that its lock was deleted, even when the number is in use again
};

// Number 0 never exists.
constexpr size_t kLockCount = 4096;
constinit std::array<Lock, kLockCount> locks;

Lock& Find(uint16_t number) {
    return locks[number < locks.size() ? number : 0];
}

bool Take(uint16_t number, Deadline deadline) {
    Lock& lock = Find(number);
    const std::scoped_lock held(lock.monitor);
    const auto deleted = [&lock, generation = lock.generation] {
        return !lock.exists || lock.generation != generation;
    };
    if (!lock.monitor.Wait([&] { return !lock.taken || deleted(); }, deadline) || deleted())
        return false;
    lock.taken = true;
    return true;
}

}  // namespace

uint16_t PXR_CALL PxrLockCreate() {
    for (uint16_t number = 1; number < locks.size(); ++number) {
        Lock& lock = locks[number];
        const std::scoped_lock held(lock.monitor);
        if (!lock.exists) {
            lock.exists = true;
            lock.taken = false;
            return number;
        }
    }
    return 0;
}

void PXR_CALL PxrLockDelete(uint16_t number) {
    Lock& lock = Find(number);
    const std::scoped_lock held(lock.monitor);
    lock.exists = false;
    ++lock.generation;
    lock.monitor.Notify();
}

int PXR_CALL PxrLockTry(uint16_t number) {
    return Take(number, Deadline(0));
}

int PXR_CALL PxrLockTake(uint16_t number) {
    return Take(number, Deadline::Never());
}

int PXR_CALL PxrLockWait(uint16_t number, uint32_t milliseconds) {
    return Take(number, Deadline(milliseconds));
}

void PXR_CALL PxrLockRelease(uint16_t number) {
    Lock& lock = Find(number);
    {
        const std::scoped_lock held(lock.monitor);
        lock.taken = false;
    }
    lock.monitor.Notify();
}
