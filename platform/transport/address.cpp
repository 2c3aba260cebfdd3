#include "address.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace rurov {
namespace {

constexpr std::string_view kTextPrefix = "0pxr";
constexpr size_t kPortOffset = sizeof(in_addr);

// Takes a number off the front of the text.
template <class Number>
bool TakeNumber(std::string_view& text, Number& number, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    text.remove_prefix(end - text.data());
    return error == std::errc();
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    const bool found = text.starts_with(prefix);
    text.remove_prefix(found ? prefix.size() : 0);
    return found;
}

bool TakeHexByte(std::string_view& text, uint8_t& byte) {
    std::string_view digits = text.substr(0, 2);
    text.remove_prefix(digits.size());
    return digits.size() == 2 && TakeNumber(digits, byte, 16) && digits.empty();
}

}  // namespace

sockaddr_in ToSocketAddress(const PxrAddress& address) {
    sockaddr_in result{.sin_family = AF_INET};
    std::memcpy(&result.sin_addr, address.node, sizeof result.sin_addr);
    std::memcpy(&result.sin_port, address.node + kPortOffset, sizeof result.sin_port);
    return result;
}

PxrAddress FromSocketAddress(const sockaddr_in& address) {
    PxrAddress result{.type = PXR_ADDRESS_TCP};
    std::memcpy(result.node, &address.sin_addr, sizeof address.sin_addr);
    std::memcpy(result.node + kPortOffset, &address.sin_port, sizeof address.sin_port);
    return result;
}

bool IsDiallable(const PxrAddress& address) {
    return address.type == PXR_ADDRESS_TCP && ToSocketAddress(address).sin_port != 0;
}

}  // namespace rurov

using namespace rurov;

int PXR_CALL PxrAddressFromText(const char* text, PxrAddress* address) {
    std::string_view rest = text;
    PxrAddress parsed{};
    bool ok = TakePrefix(rest, kTextPrefix) && TakeHexByte(rest, parsed.type);
    for (uint8_t& byte : parsed.node)
        ok = ok && TakeHexByte(rest, byte);
    ok = ok && rest.empty() && parsed.type != 0;
    *address = ok ? parsed : PxrAddress{};
    return ok;
}

void PXR_CALL PxrAddressToText(const PxrAddress* address, char text[PXR_ADDRESS_TEXT_SIZE]) {
    const uint8_t* node = address->node;
    std::snprintf(text, PXR_ADDRESS_TEXT_SIZE, "%s%02X%02X%02X%02X%02X%02X%02X", kTextPrefix.data(), address->type,
                  node[0], node[1], node[2], node[3], node[4], node[5]);
}

int PXR_CALL PxrAddressFromEndpoint(const char* text, PxrAddress* address) {
    std::string_view rest = text;
    PxrAddress parsed{.type = PXR_ADDRESS_TCP};
    uint16_t port = 0;
    bool ok = true;
    for (size_t i = 0; i < kPortOffset; ++i)
        ok = ok && TakeNumber(rest, parsed.node[i]) && TakePrefix(rest, i + 1 < kPortOffset ? "." : ":");
    ok = ok && TakeNumber(rest, port) && rest.empty();
    parsed.node[kPortOffset] = HIBYTE(port);
    parsed.node[kPortOffset + 1] = LOBYTE(port);
    *address = ok ? parsed : PxrAddress{};
    return ok;
}

void PXR_CALL PxrAddressToEndpoint(const PxrAddress* address, char text[PXR_ENDPOINT_TEXT_SIZE]) {
    const uint8_t* node = address->node;
    std::snprintf(text, PXR_ENDPOINT_TEXT_SIZE, "%u.%u.%u.%u:%u", node[0], node[1], node[2], node[3],
                  MAKEWORD(node[kPortOffset + 1], node[kPortOffset]));
}

void PXR_CALL PxrPrepareName(const char* text, char name[PXR_NAME_SIZE]) {
    const size_t length = std::strlen(text);
    std::fill_n(name, PXR_NAME_SIZE, ' ');
    if (length <= PXR_NAME_SIZE)
        CharUpperBuffA(std::copy_n(text, length, name) - length, length);
}
