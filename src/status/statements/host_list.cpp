#include "status/statements/host_list.h"

#include <cctype>
#include <cstdlib>

#include "common/basics/strings.h"

namespace qov {
namespace {

struct Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

struct Range {
    Endpoint first;
    Endpoint last;
};

// Reads one entry. The first mismatch sticks.
class EntryReader {
public:
    explicit EntryReader(const std::string& entry) : at_(entry.c_str()) {}

    std::optional<Range> Read() {
        const Endpoint first = ReadEndpoint();
        const Range range{first, Skip('-') ? ReadEndpoint() : first};
        return ok_ && *at_ == '\0' ? std::optional(range) : std::nullopt;
    }

private:
    bool Skip(char expected) { return *at_ == expected && ++at_; }

    uint32_t ReadNumber(uint32_t max) {
        ok_ = ok_ && std::isdigit(static_cast<unsigned char>(*at_));
        char* end = nullptr;
        const unsigned long number = std::strtoul(at_, &end, 0);
        at_ = end;
        ok_ = ok_ && number <= max;
        return static_cast<uint32_t>(number);
    }

    Endpoint ReadEndpoint() {
        Endpoint endpoint{ReadNumber(UINT8_MAX)};
        for (size_t octet = 1; octet < sizeof endpoint.address; ++octet) {
            ok_ = ok_ && Skip('.');
            endpoint.address = endpoint.address << 8 | ReadNumber(UINT8_MAX);
        }
        if (Skip(':'))
            endpoint.port = static_cast<uint16_t>(ReadNumber(UINT16_MAX));
        return endpoint;
    }

    const char* at_;
    bool ok_ = true;
};

std::optional<Range> FirstEntry(const std::string& list) {
    return EntryReader(list.substr(0, list.find(','))).Read();
}

}  // namespace

std::optional<HostList> HostList::From(std::string_view text) {
    HostList list;
    list.rest_ = text;
    std::erase(list.rest_, ' ');
    return FirstEntry(list.rest_) ? std::optional(list) : std::nullopt;
}

std::optional<std::string> HostList::Next() {
    if (next_ > last_) {
        const std::optional<Range> range = FirstEntry(rest_);
        const size_t comma = rest_.find(',');
        rest_.erase(0, comma == rest_.npos ? comma : comma + 1);
        if (!range || range->first.address > range->last.address)
            return std::nullopt;
        next_ = range->first.address;
        last_ = range->last.address;
        port_ = range->first.port ? range->first.port : range->last.port;
    }

    const auto address = static_cast<uint32_t>(next_++);
    const auto octet = [=](int index) { return static_cast<uint8_t>(address >> 8 * index); };
    const std::string text = Format("%i.%i.%i.%i", octet(3), octet(2), octet(1), octet(0));
    return port_ ? Format("%s:%i", text.c_str(), port_) : text;
}

}  // namespace qov
