// The block that the host's and the connection managers' callbacks receive.
#pragma once

#include <cstring>
#include <memory>

#include "qov/security.h"

namespace qov {

// On the heap: the block is larger than the stacks that some of its senders start with.
inline std::unique_ptr<KvrCallbackBlock> NewCallbackBlock(KvrCallbackCommand command) {
    auto block = std::make_unique_for_overwrite<KvrCallbackBlock>();
    std::memset(block.get(), 0, sizeof *block);
    block->version = command == KVR_CB_STORE_DATA ? 0 : QOV_VERSION;
    block->command = command;
    return block;
}

}  // namespace qov
