#include "engine/app/module_state.h"

#include <rurov.h>

#include <algorithm>
#include <atomic>

#include "common/basics/sync.h"
#include "common/paths/path_table.h"

namespace qov {
namespace {

constexpr int32_t kDefaultTimeStampBias = 2;

constinit Mutex blockLock;
constinit QovInitBlock initBlock{};

constinit Mutex roleLock;
constinit std::atomic<KJRole> currentRole = KJ_ROLE_GUEST;

constinit std::atomic<uint32_t> timeStampBias = kDefaultTimeStampBias;
constinit std::atomic<bool> initialized = false;

}  // namespace

QovInitBlock InitBlock() {
    const std::scoped_lock lock(blockLock);
    return initBlock;
}

void StoreInitBlock(const QovInitBlock& block) {
    {
        const std::scoped_lock lock(blockLock);
        initBlock = block;
    }
    timeStampBias = std::max(PxrProfileInt("QOV", "TimeStampBias", kDefaultTimeStampBias), 0);
    QovSetRole(static_cast<KJRole>(block.role));
}

AppListener CurrentListener() {
    const std::scoped_lock lock(blockLock);
    return {.callback = initBlock.callback, .context = initBlock.context, .mask = initBlock.callbackMask};
}

KJRole Role() {
    return currentRole;
}

void QovSetRole(KJRole role) {
    const std::scoped_lock lock(roleLock);
    currentRole = role;
    KJPathTableSetRole(role);
}

uint32_t TimeStampBias() {
    return timeStampBias;
}

bool IsInitialized() {
    return initialized;
}

void MarkInitialized() {
    initialized = true;
}

}  // namespace qov

uint32_t QOV_CALL QovSetCallBackMask(uint32_t mask) {
    const std::scoped_lock lock(qov::blockLock);
    const uint32_t previous = qov::initBlock.callbackMask;
    qov::initBlock.callbackMask = mask;
    return previous;
}
