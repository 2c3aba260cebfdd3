// The commands that make links.
#include "answering.h"
#include "block.h"
#include "calling.h"
#include "connections.h"
#include "requests.h"

using namespace rurov;

namespace {

PxrStatus CallService(const PxrDcb& block) {
    const auto link = FindConnection(block.connection);
    if (!link)
        return PXR_BAD_CONNECTION;
    return link->ServiceName() == std::bit_cast<Name>(block.peerName) ? PXR_OK : PXR_REFUSED;
}

PxrStatus Cancel(const PxrDcb& block) {
    if (!block.buffer)
        return PXR_BAD_BLOCK;
    CancelCall(*static_cast<PxrDcb*>(block.buffer));
    return PXR_OK;
}

}  // namespace

uint8_t PXR_CALL PxrSubmit(PxrDcb* block) try {
    switch (block->command) {
    case PXR_REGISTER_NAME: AddName(std::bit_cast<Name>(block->name)); return SetStatus(*block, PXR_OK);
    case PXR_LISTEN: return SubmitListen(*block);
    case PXR_ANSWER: return SubmitAnswer(*block);
    case PXR_CONNECT: return SubmitCall(*block);
    case PXR_CALL_SERVICE: return SetStatus(*block, CallService(*block));
    case PXR_CANCEL: return SetStatus(*block, Cancel(*block));
    default: return SetStatus(*block, PXR_BAD_BLOCK);
    }
} catch (const std::bad_alloc&) {
    return SetStatus(*block, PXR_NO_RESOURCES);
}
