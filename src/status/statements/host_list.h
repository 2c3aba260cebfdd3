// The Name of a CONNECT step as a list of IP addresses and ranges, such as "192.0.2.1-192.0.2.9:7700, 192.0.2.50".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qov {

class HostList {
public:
    // Nothing when the text does not begin with an address: it is then one host's name.
    static std::optional<HostList> From(std::string_view text);

    bool HasMore() const { return next_ <= last_ || !rest_.empty(); }

    // The next address, with its port when it has one. Nothing for an entry that is malformed or runs backwards.
    std::optional<std::string> Next();

private:
    std::string rest_;  // The entries not yet begun.
    uint64_t next_ = 1;
    uint64_t last_ = 0;
    uint16_t port_ = 0;
};

}  // namespace qov
