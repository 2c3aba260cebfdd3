// One round of the soak, made up from a seed.
#pragma once

#include <cstdint>
#include <string>

#include "soak/fault_plan.h"
#include "soak/model.h"

namespace qov::test {

// A noon in 2021: a synchronize's tolerance does not reach across midnight. What is later was written in the round.
inline constexpr int64_t kLatestMadeUpTime = (15'000 * 24 + 12) * 3600;

struct Scenario {
    Statement statement;
    Trees trees;
    Fault fault = Fault::None;
    bool atSource = false;  // which end it strikes
    std::string victim;     // the file that it is about, or empty for any
    uint32_t delay = 0;     // in bytes on the link, or else in file operations
    uint32_t lag = 0;       // as in FaultPlan
};

Scenario MakeScenario(uint32_t seed);

}  // namespace qov::test
