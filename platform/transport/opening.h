// The first exchange on every connection, after TLS: the caller says what it wants, and the other side answers.
#pragma once

#include <cstddef>

#include "secure_stream.h"

namespace rurov {

enum class Purpose : uint8_t { Link = 1, Probe, FindName, Request };

#pragma pack(push, 1)

// Each side reads the other's record only as far as its version, and the rest only when that version is its own. The
// caller's address is never in it: the answering side takes that from the connection.
struct Opening {
    static constexpr uint32_t kVersion = 0x33787072;  // "rpx3": each end says how often a quiet link hears from it

    uint32_t version = kVersion;
    Purpose purpose{};
    uint8_t service = 0;
    uint64_t process = 0;           // filled in by Dial
    uint16_t keepAliveSeconds = 0;  // filled in by Dial
    PxrSessionBlock session{};
    Name name{};
};

// The status comes first, so that a caller of an older version still reads a refusal.
struct OpeningReply {
    uint8_t status = PXR_REFUSED;
    uint32_t version = Opening::kVersion;
    uint64_t process = 0;
    uint16_t keepAliveSeconds = 0;
    PxrSessionBlock session{};
    Name name{};
};

#pragma pack(pop)

static_assert(sizeof(Opening) == 78 && sizeof(OpeningReply) == 77);
static_assert(offsetof(Opening, version) == 0 && offsetof(OpeningReply, version) == 1);

// Reads `record` as far as its version, and the rest only when that is ours.
template <class Record>
[[nodiscard]] bool ReadOpeningRecord(SecureStream& stream, Record& record) {
    auto* const bytes = reinterpret_cast<uint8_t*>(&record);
    constexpr size_t kHead = offsetof(Record, version) + sizeof record.version;
    return stream.Read({bytes, kHead}) &&
           (record.version != Opening::kVersion || stream.Read({bytes + kHead, sizeof record - kHead}));
}

// A random number that stands for this process.
uint64_t ThisProcess();

// Connects, proves the key and makes the opening exchange. The result is the reply's status, if it got that far.
[[nodiscard]] uint8_t Dial(SecureStream& stream, const PxrAddress& address, Deadline deadline, Opening opening,
                           OpeningReply& reply);

}  // namespace rurov
