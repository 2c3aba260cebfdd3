// One round of the soak, made up from a seed.
#pragma once

#include <cstdint>
#include <string>

#include "soak/fault_plan.h"
#include "soak/model.h"

namespace qov::test {

struct Scenario {
    Statement statement;
    Trees trees;
    Fault fault = Fault::None;
    bool atSource = false;  // which end it strikes
    std::string victim;     // the file that it is about, or empty for any
    uint32_t delay = 0;     // in bytes on the link, or else in file operations
};

Scenario MakeScenario(uint32_t seed);

}  // namespace qov::test
