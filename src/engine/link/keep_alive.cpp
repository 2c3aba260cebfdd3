#include "engine/link/keep_alive.h"

#include <algorithm>
#include <array>

#include "common/basics/guarded.h"
#include "engine/link/comm_obj.h"
#include "engine/util/trace.h"
#include "qov/qov.h"

namespace qov {
namespace {

constexpr size_t kMaxLinks = 50;

constinit Mutex linksLock;
constinit std::array<CommObj*, kMaxLinks> links{};

template <class Action>
void ForEachLink(Action action) {
    const std::scoped_lock lock(linksLock);
    for (CommObj* link : links) {
        if (link)
            action(*link);
    }
}

}  // namespace

void CommObjTimeoutAdd(CommObj& link) {
    const std::scoped_lock lock(linksLock);
    if (const auto free = std::ranges::find(links, nullptr); free != links.end())
        *free = &link;
    else
        Trace(" QOV:CommObjTimeoutAdd array overflow ");
}

void CommObjTimeoutRemove(CommObj& link) {
    const std::scoped_lock lock(linksLock);
    std::ranges::replace(links, &link, nullptr);
}

}  // namespace qov

void QOV_CALL QovKeepAlive() {
    qov::Guarded([] { qov::ForEachLink([](qov::CommObj& link) { link.Tick(); }); });
}

// The links to one machine, whichever of its addresses the application names.
uint32_t QOV_CALL QovSendCount(const uint8_t node[6]) {
    uint32_t sends = 0;
    qov::ForEachLink([&](const qov::CommObj& link) {
        const qov::PeerAddress peer = link.Peer();
        qov::PeerAddress named{.netType = peer.netType};
        if (node)
            std::copy_n(node, named.node.size(), named.node.begin());
        if (node && link.IsConnected() && qov::SameMachine(peer, named))
            sends += link.SendCount();
    });
    return sends ? sends : QOV_NO_SENDS;
}
