// One message: a header of code and body length, then the body.
//
// Each body is a struct with a Marshal function. A struct that belongs to one code names it as kCode; one that several
// codes share is sent with the code beside it.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/basics/bytes.h"
#include "engine/wire/codes.h"

namespace qov {

constexpr size_t kMsgHeaderSize = 4;
constexpr size_t kMaxMsgSize = 5120;
constexpr size_t kMaxBodySize = kMaxMsgSize - kMsgHeaderSize;

struct CommMsgHeader {
    FTMsgCode code = FTMSG_NONE;
    uint16_t length = 0;
};

template <class Io>
void Marshal(Io& io, CommMsgHeader& m) {
    io(m.code, m.length);
}

template <class Body>
concept HasCode = std::convertible_to<decltype(Body::kCode), FTMsgCode>;

// The body of a message that is only its header.
struct NoBody {};

template <class Io>
void Marshal(Io&, NoBody&) {}

// A body as bytes: file data, literal data, or a message that is passed on.
struct RawBody {
    ByteView bytes;
};

template <class Io>
void Marshal(Io& io, RawBody& m) {
    io.rest(m.bytes);
}

// Nothing when the fields run past the end. Bytes beyond the fields are ignored.
template <class Body>
std::optional<Body> CommMsgDecode(ByteView bytes) {
    ByteReader reader(bytes);
    Body body{};
    reader(body);
    return reader.ok() ? std::optional(std::move(body)) : std::nullopt;
}

// Writes header and body, and returns their size; 0 when a field or the whole does not fit.
template <class Body>
[[nodiscard]] size_t CommMsgEncode(std::span<uint8_t, kMaxMsgSize> buffer, FTMsgCode code, const Body& body) {
    ByteWriter writer(buffer.subspan<kMsgHeaderSize>());
    writer(body);
    if (!writer.ok())
        return 0;
    ByteWriter{buffer}(CommMsgHeader{code, static_cast<uint16_t>(writer.position())});
    return kMsgHeaderSize + writer.position();
}

// A received message. The body belongs to the link, and lasts while the message is being handled.
struct CommMsg {
    FTMsgCode code = FTMSG_NONE;
    ByteView body;

    // A link hands out only well-formed messages, so with the struct of the message's code this cannot fail.
    template <class Body>
    Body As() const {
        return CommMsgDecode<Body>(body).value_or(Body{});
    }
};

// A message that is kept for later.
struct StoredMsg {
    FTMsgCode code = FTMSG_NONE;
    std::vector<uint8_t> body;

    explicit StoredMsg(const CommMsg& message) : code(message.code), body(message.body.begin(), message.body.end()) {}
    CommMsg View() const { return {code, body}; }
};

// Browse messages and FTMSG_OPEN have one layout towards the side that answered the call and another back.
enum class MsgForm { Reply, Request };

// Whether the body holds the fields of its code. An unknown code has none.
bool CommMsgIsWellFormed(const CommMsg& message, MsgForm form);

}  // namespace qov
