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

// The links to one peer, by its address and port: the limits that go by machine are the listener's.
uint32_t QOV_CALL QovSendCount(const uint8_t node[6]) {
    if (!node)
        return QOV_NO_SENDS;
    qov::PeerAddress::Node named;
    std::copy_n(node, named.size(), named.begin());
    uint32_t sends = 0;
    qov::ForEachLink([&](const qov::CommObj& link) {
        if (link.IsConnected() && link.Peer().node == named)
            sends += link.SendCount();
    });
    return sends ? sends : QOV_NO_SENDS;
}
