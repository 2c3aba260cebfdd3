// Waiting for something that another thread or process brings about.
#pragma once

#include <chrono>
#include <functional>

namespace qov::test {

// Generous, because it is only ever reached by a test that fails.
inline constexpr std::chrono::seconds kPatience{60};

// Whether the condition came true in time. The calling thread's window messages are dispatched meanwhile.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

}  // namespace qov::test
