// What must hold on the disk after a statement. Each breach is a test failure.
#pragma once

#include "soak/scenario.h"

namespace qov::test {

// The statement reported success, so it did all that the model says, and no more.
void ExpectDone(const Statement& statement, const Trees& before, const Trees& after);

// However it ended: every file is as it was, or as it was to become, or a start of that which is marked as one.
void ExpectNothingLost(const Scenario& scenario, const Trees& after);

// A second run has brought every file that the first was to bring. `between` is what the first left.
void ExpectConverged(const Scenario& scenario, const Trees& between, const Trees& after);

}  // namespace qov::test
