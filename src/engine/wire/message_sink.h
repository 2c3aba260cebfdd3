// The ways to send a message, for everything that can queue one.
#pragma once

#include <array>

#include "engine/wire/message.h"

namespace qov {

class MessageSink {
public:
    // Queues a message; it never waits and never drops. False, with nothing queued, only when a text does not fit
    // its field or the whole does not fit a message.
    template <class Body>
    bool Send(FTMsgCode code, const Body& body) {
        std::array<uint8_t, kMaxMsgSize> buffer;
        const size_t size = CommMsgEncode(buffer, code, body);
        if (size > 0)
            AddSndBuffer(code, ByteView(buffer).first(size));
        return size > 0;
    }

    template <HasCode Body>
    bool Send(const Body& body) {
        return Send(Body::kCode, body);
    }

    void Send(FTMsgCode code) { Send(code, NoBody{}); }
    void Send(const CommMsg& message) { Send(message.code, RawBody{message.body}); }

    // The same, followed by FTMSG_END, as the messages of jobs and of the command manager are.
    template <class... Message>
    bool SendBatch(const Message&... message) {
        if constexpr (std::is_void_v<decltype(Send(message...))>)
            Send(message...);
        else if (!Send(message...))
            return false;
        Send(FTMSG_END);
        return true;
    }

protected:
    ~MessageSink() = default;

    // `bytes` are header and body.
    virtual void AddSndBuffer(FTMsgCode code, ByteView bytes) = 0;
};

}  // namespace qov
