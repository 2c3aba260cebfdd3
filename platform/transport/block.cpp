#include "block.h"

#include <atomic>

#include "threads.h"

namespace rurov {
namespace {

constinit Monitor blockEnded;

}  // namespace

uint8_t SetStatus(PxrDcb& block, uint8_t status) {
    std::atomic_ref(block.status).store(status, std::memory_order_release);
    return status;
}

void Complete(PxrDcb& block, uint8_t status) {
    const PxrCallback callback = block.callback;
    {
        const std::scoped_lock held(blockEnded);
        SetStatus(block, status);
    }
    blockEnded.Notify();
    if (callback)
        callback(&block);
}

}  // namespace rurov

uint8_t PXR_CALL PxrWait(PxrDcb* block) {
    const std::atomic_ref status(block->status);
    const std::scoped_lock held(rurov::blockEnded);
    rurov::blockEnded.Wait([&] { return status != PXR_PENDING; });
    return status;
}

void PXR_CALL PxrSetCallback(PxrDcb* block, PxrCallback callback) {
    block->callback = callback;
}
