// Addresses and names, and what they are to Winsock.
#pragma once

#include <winsock2.h>

#include <rurov.h>

#include <array>
#include <bit>

namespace rurov {

using Name = std::array<char, PXR_NAME_SIZE>;

inline constexpr PxrAddress kLocalAddress{.type = PXR_ADDRESS_LOCAL};

sockaddr_in ToSocketAddress(const PxrAddress& address);
PxrAddress FromSocketAddress(const sockaddr_in& address);

// Whether a connection can be made to it.
bool IsDiallable(const PxrAddress& address);

}  // namespace rurov
