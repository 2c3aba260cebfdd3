// A control block's status, which its owner reads from other threads.
#pragma once

#include <rurov.h>

#include <cstdint>

namespace rurov {

// Sets the status and returns it: what a submit does that finishes at once, or that leaves the block pending.
uint8_t SetStatus(PxrDcb& block, uint8_t status);

// Ends a pending block and runs its callback. The block may be gone afterwards.
void Complete(PxrDcb& block, uint8_t status);

}  // namespace rurov
