// The first exchange on every connection, after TLS: the caller says what it wants, and the other side answers.
#pragma once

#include "secure_stream.h"

namespace rurov {

enum class Purpose : uint8_t { Link = 1, Probe, FindName, Request };

#pragma pack(push, 1)

struct Opening {
    static constexpr uint32_t kVersion = 0x32787072;  // "rpx2": links say that they are alive

    uint32_t version = kVersion;
    Purpose purpose{};
    uint8_t service = 0;
    uint64_t process = 0;  // filled in by Dial
    uint16_t unused = 0;   // the answering side takes the caller's address from the connection
    PxrSessionBlock session{};
    Name name{};
};

struct OpeningReply {
    uint8_t status = PXR_REFUSED;
    uint64_t process = 0;
    PxrSessionBlock session{};
    Name name{};
};

#pragma pack(pop)

static_assert(sizeof(Opening) == 78 && sizeof(OpeningReply) == 71);

// A random number that stands for this process.
uint64_t ThisProcess();

// Connects, proves the key and makes the opening exchange. The result is the reply's status, if it got that far.
[[nodiscard]] uint8_t Dial(SecureStream& stream, const PxrAddress& address, Deadline deadline, Opening opening,
                           OpeningReply& reply);

}  // namespace rurov
