// The binary form of a transport address.
#pragma once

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

}  // namespace qov
