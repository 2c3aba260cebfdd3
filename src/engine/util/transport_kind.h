// The kinds of transport, as the last byte of a QovTransportName numbers them.
#pragma once

#include <cstdint>

namespace qov {

// An application may name others.
enum class TransportKind : uint8_t {
    None = 0,
    NetBios = 1,
    Ipx = 2,
    Uart = 3,
    Capi = 4,
    Appc = 5,
    Capi1 = 6,
    Tapi = 7,
    Memory = 8,
    Udp = 9,
    Com = 10,
    Tcp = 11,
    Irda = 12,
    OtherPointToPoint = 16,
};

// Whether such a transport calls one address, behind which a gateway may lead on to a named Host.
constexpr bool MayLeadToGateway(TransportKind kind) {
    using enum TransportKind;
    return (kind >= Uart && kind <= Tapi) || kind == Tcp || kind == Irda || kind == OtherPointToPoint;
}

}  // namespace qov
