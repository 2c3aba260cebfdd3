// The link of a client that lives in a window: a file-manager pane or a script.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/util/peer_address.h"
#include "engine/wire/message_sink.h"
#include "engine/wire/session_messages.h"

namespace qov {

// Open() makes the call and sends the hello by itself. From then on the window gets KJ_COMM_EVENT, with the tag as
// lParam, and answers it with Dispatch(); the first message is the peer's hello. Messages may be sent at any time after
// Open(): they wait their turn, so there is no "send in flight" to keep track of.
//
// Use it on the window's thread only. It may be closed, opened again or destroyed at any time, even inside a handler,
// and an event that arrives late does nothing.
class WindowLink final : public MessageSink {
public:
    struct Target {
        std::string_view address;  // kLocalAddress, a transport address or a name
        SessionKind kind = SessionKind::Browse;
        Compression compression = Compression::None;
        uint32_t encryption = 0;
    };

    using MessageHandler = std::function<void(const CommMsg&)>;
    using FailureHandler = std::function<void(uint32_t transportStatus)>;

    WindowLink();
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;
    ~WindowLink();

    // Closes an earlier link first. Every failure is reported through Dispatch().
    void Open(HWND window, LPARAM tag, const Target& target);

    // What was sent before still goes out.
    void Close();

    // From Open() to Close(), whether or not the link has failed.
    bool IsOpen() const { return state_ != nullptr; }

    // Hands over the messages that have arrived, in order and without FTMSG_END. When the link has failed, onFailure
    // follows the last of them, once. While a handler runs a modal dialog, nested calls do nothing and later messages
    // wait.
    void Dispatch(const MessageHandler& onMessage, const FailureHandler& onFailure);

    // Zero until the call has been answered.
    PeerAddress Peer() const;
    uint32_t Connection() const;  // the transport's handle

    // Grows with every message that is sent or received, FTMSG_END aside.
    uint32_t MessageCount() const;

private:
    struct State;

    void AddSndBuffer(FTMsgCode code, ByteView bytes) override;

    std::shared_ptr<State> state_;
};

}  // namespace qov
