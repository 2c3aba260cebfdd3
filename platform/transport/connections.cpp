#include "connections.h"

#include <unordered_map>
#include <utility>

#include "block.h"

namespace rurov {
namespace {

struct Connection {
    std::shared_ptr<Link> link;
    bool hungUpOnce = false;
};

struct Connections {
    Monitor monitor;
    std::unordered_map<uint32_t, Connection> byNumber;
    uint32_t lastNumber = 0;
};

// 0 when memory is short.
uint32_t AddConnection(const std::shared_ptr<Link>& link) try {
    auto& connections = Shared<Connections>();
    const std::scoped_lock held(connections.monitor);
    uint32_t& number = connections.lastNumber;
    do {
        ++number;
    } while (number == 0 || connections.byNumber.contains(number));
    connections.byNumber[number].link = link;
    return number;
} catch (const std::bad_alloc&) {
    return 0;
}

// The second hang-up gives the number up.
void CountHangUp(uint32_t connection) {
    auto& connections = Shared<Connections>();
    const std::scoped_lock held(connections.monitor);
    const auto found = connections.byNumber.find(connection);
    if (found != connections.byNumber.end() && std::exchange(found->second.hungUpOnce, true))
        connections.byNumber.erase(found);
}

uint8_t SubmitOn(Link& link, PxrDcb& block) {
    switch (block.command) {
    case PXR_SEND:
    case PXR_SEND_MORE: return link.Send(block);
    case PXR_RECEIVE: return link.Receive(block);
    case PXR_SET_COMPRESSION: link.SetCompression(block.parameter); return SetStatus(block, PXR_OK);
    case PXR_FILTER:
        if (block.filter == PXR_FILTER_COMPRESSION && block.direction == PXR_DIRECTION_SEND)
            link.SetCompression(block.parameter);
        return SetStatus(block, block.filter == PXR_FILTER_COMPRESSION || block.filter == PXR_FILTER_ENCRYPTION
                                    ? PXR_OK
                                    : PXR_BAD_BLOCK);
    case PXR_HANG_UP: CountHangUp(block.connection); return link.HangUp(block);
    default: return SetStatus(block, PXR_BAD_BLOCK);
    }
}

}  // namespace

void OpenConnection(const std::shared_ptr<Link>& link, PxrDcb& block) {
    block.connection = AddConnection(link);
    if (block.connection == 0) {
        link->Abandon();
        return Complete(block, PXR_NO_RESOURCES);
    }
    block.count = 1;
    link->CompleteOpening(block);
}

std::shared_ptr<Link> FindConnection(uint32_t connection) {
    auto& connections = Shared<Connections>();
    const std::scoped_lock held(connections.monitor);
    const auto found = connections.byNumber.find(connection);
    return found == connections.byNumber.end() ? nullptr : found->second.link;
}

}  // namespace rurov

using namespace rurov;

uint8_t PXR_CALL PxrSubmitStream(PxrDcb* block) try {
    const auto link = FindConnection(block->connection);
    return link ? SubmitOn(*link, *block) : SetStatus(*block, PXR_BAD_CONNECTION);
} catch (const std::bad_alloc&) {
    return SetStatus(*block, PXR_NO_RESOURCES);
}

int PXR_CALL PxrConnectionInfo(uint32_t connection, PxrConnectionRecord* record) {
    const auto link = FindConnection(connection);
    *record = link ? link->Peer() : PxrConnectionRecord{};
    return link != nullptr;
}

uint32_t PXR_CALL PxrConnectionTimeout(uint32_t) {
    // On a slow network a full batch must get through first.
    constexpr uint32_t kHalfAMinute = 1000;
    return kHalfAMinute;
}
