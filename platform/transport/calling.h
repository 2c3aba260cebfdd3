// The calling side: call blocks, each worked on by a thread of its own, and their cancellation.
#pragma once

#include <rurov.h>

#include <cstdint>

namespace rurov {

uint8_t SubmitCall(PxrDcb& block);

// Returns when the block's callback is not running and never will.
void CancelCall(PxrDcb& block);

}  // namespace rurov
