// A worker thread, idle between wake-ups.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/basics/sync.h"
#include "common/threads/thread.h"

namespace qov {

class ExecObj {
public:
    enum class Next { Sleep, Again, End };

    // Runs `function` at once, and again after every wake-up until it returns End. It may own this object.
    [[nodiscard]] bool Create(std::function<Next()> function);

    // From any thread. A wake-up that comes while the function runs is remembered; several count as one.
    void Wake();

    // For the function itself. Of several such requests the earliest holds, and ends them all.
    void WakeAfter(uint32_t milliseconds);

    void Join() { thread_.Join(); }

private:
    void ExecObjThread(const std::function<Next()>& function);
    void Sleep();

    Mutex mutex_;
    Condition woken_;
    bool wake_ = false;
    std::optional<ULONGLONG> alarm_;
    QovThread thread_;
};

}  // namespace qov
