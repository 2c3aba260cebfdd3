#include "engine/link/exec_obj.h"

#include <algorithm>
#include <utility>

namespace qov {

bool ExecObj::Create(std::function<Next()> function) {
    constexpr size_t kStackSize = 0x5000;
    return thread_.Start([this, function = std::move(function)] { ExecObjThread(function); }, kStackSize);
}

void ExecObj::ExecObjThread(const std::function<Next()>& function) {
    for (Next next; (next = function()) != Next::End;) {
        if (next == Next::Sleep)
            Sleep();
    }
}

void ExecObj::Wake() {
    std::unique_lock lock(mutex_);
    const bool news = !std::exchange(wake_, true);
    lock.unlock();
    if (news)
        woken_.NotifyOne();
}

void ExecObj::WakeAfter(uint32_t milliseconds) {
    const ULONGLONG time = GetTickCount64() + milliseconds;
    const std::scoped_lock lock(mutex_);
    alarm_ = std::min(alarm_.value_or(time), time);
}

void ExecObj::Sleep() {
    std::unique_lock lock(mutex_);
    const auto isWoken = [&] { return wake_; };
    if (!alarm_) {
        woken_.Wait(lock, isWoken);
    } else {
        const ULONGLONG now = GetTickCount64();
        if (now >= *alarm_ || !woken_.WaitFor(lock, static_cast<DWORD>(*alarm_ - now), isWoken))
            alarm_.reset();
    }
    wake_ = false;
}

}  // namespace qov
