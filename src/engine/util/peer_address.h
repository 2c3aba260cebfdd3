// The binary form of a transport address.
#pragma once

#include <rurov.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace qov {

// The text address of this process's own listener.
constexpr std::string_view kLocalAddress = "QOV-LOCAL";

// All zero when there is no peer.
struct PeerAddress {
    using Node = std::array<uint8_t, 6>;

    uint8_t netType = 0;
    uint8_t channel = 0;  // may differ between the links of one peer
    Node node{};          // all zero for this process

    friend bool operator==(const PeerAddress&, const PeerAddress&) = default;
};
static_assert(sizeof(PeerAddress) == 8);

// Over TCP every link comes from a port of its own, so a machine is known by its network address alone.
inline bool SameMachine(const PeerAddress& one, const PeerAddress& other) {
    const size_t size = one.netType == PXR_ADDRESS_TCP ? size_t{PXR_TCP_MACHINE_SIZE} : one.node.size();
    return one.netType == other.netType && std::equal(one.node.begin(), one.node.begin() + size, other.node.begin());
}

}  // namespace qov
