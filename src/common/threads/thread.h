// Starting, owning and prioritising threads.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

namespace qov {

enum class KJThreadPriority { Lowest = 0, Normal = 1, AboveNormal = 2, Highest = 3, TimeCritical = 4 };

// Applies to the calling thread. Every level without a name is time-critical.
bool KJThreadSetPriority(KJThreadPriority level);

// Starts a thread that nobody waits for; INVALID_HANDLE_VALUE on failure. The handle closes itself when the routine
// returns, so it only tells success from failure. Prefer QovThread.
[[nodiscard]] HANDLE KJThreadStart(void (*routine)(void*), size_t stackSize, void* argument);

// A thread that is joined when its owner goes. An exception ends the body, not the process.
class QovThread {
public:
    QovThread() = default;
    QovThread(QovThread&& other) noexcept;
    QovThread& operator=(QovThread&& other) noexcept;
    ~QovThread() { Join(); }

    // Joins an earlier thread first. stackSize is committed at the start; the stack grows beyond it as usual.
    [[nodiscard]] bool Start(std::function<void()> body, size_t stackSize = 0);

    // Waits for the body to return. On the thread itself it detaches instead, so a body may destroy its own QovThread.
    void Join();

    // Lets the thread run on without an owner.
    void Detach();

    bool Joinable() const { return handle_ != nullptr; }
    bool IsCurrent() const;

    // Signalled when the thread has ended; null when there is none.
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace qov
