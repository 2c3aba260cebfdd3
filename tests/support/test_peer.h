// A caller that a test steers message by message, and that may say what no module would. Its users link qov_engine.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "common/basics/owned.h"
#include "engine/link/comm_obj.h"
#include "engine/link/hello.h"
#include "support/wait.h"

namespace qov::test {

// Every Send goes out at once.
class TestPeer final : public MessageSink {
public:
    // `address` is kLocalAddress, or as in "127.0.0.1:7700".
    explicit TestPeer(std::string_view address = kLocalAddress)
        : link_(CommObj::Create(address, Compression::None, 0, [event = news_.get()] { SetEvent(event); })) {}

    // Opens a session, and returns the hello reply.
    FTHelloBody Greet(SessionKind kind) {
        Send(CommMsgHelloInit(kind, Compression::None));
        return Expect<FTHelloBody>();
    }

    // Bytes as they are, with or without a header.
    void SendBytes(ByteView bytes) {
        ASSERT_TRUE(WaitUntil([&] { return link_->IsConnected(); }));
        ASSERT_TRUE(TrySendBytes(bytes));
    }

    [[nodiscard]] bool TrySendBytes(ByteView bytes) {
        PxrDcb block{.command = PXR_SEND,
                     .length = static_cast<uint16_t>(bytes.size()),
                     .connection = link_->Connection(),
                     .buffer = const_cast<uint8_t*>(bytes.data())};
        return PxrSubmitStream(&block) == PXR_OK;
    }

    // The next message of any code; nothing when the link ends or none comes.
    std::optional<StoredMsg> NextOfAll() {
        const auto patience = static_cast<DWORD>(std::chrono::milliseconds(kPatience).count());
        do {
            if (const auto message = link_->Receive())
                return StoredMsg(*message);
        } while (link_->Failure() == PXR_OK && WaitForSingleObject(news_.get(), patience) == WAIT_OBJECT_0);
        return std::nullopt;
    }

    // The same, passing over FTMSG_END and the reports of FTMSG_STATUS.
    std::optional<StoredMsg> Next() {
        auto message = NextOfAll();
        while (message && (message->code == FTMSG_END || message->code == FTMSG_STATUS))
            message = NextOfAll();
        return message;
    }

    // The body of Next(), which must have this code.
    template <class Body>
    Body Expect(FTMsgCode code = Body::kCode) {
        const auto message = Next();
        if (message && message->code == code)
            return message->View().As<Body>();
        ADD_FAILURE() << "Expected message " << code << ", got "
                      << (message ? std::to_string(message->code) : "link status " + std::to_string(link_->Failure()));
        return Body{};
    }

    // Reads to the end of the link; false when it does not end.
    [[nodiscard]] bool WaitForEnd() {
        while (NextOfAll()) {
        }
        return link_->Failure() != PXR_OK;
    }

    CommObj& Link() { return *link_; }
    void HangUp() { link_.reset(); }

private:
    void AddSndBuffer(FTMsgCode code, ByteView bytes) override {
        link_->Send(code, RawBody{bytes.subspan(kMsgHeaderSize)});
        link_->FlushSndBuffer();
    }

    UniqueHandle news_{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    CommPtr link_;
};

}  // namespace qov::test
