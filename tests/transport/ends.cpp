#include "transport/ends.h"

#include <windows.h>

#include "support/wait.h"

namespace qov::test {
namespace {

void PXR_CALL CountCallback(PxrDcb* block) {
    ++static_cast<Block*>(block)->callbacks;
}

// Waits for the callback too, after which the block may go.
uint8_t Finish(Block& block, int callbacksBefore, uint8_t submitted) {
    if (submitted != PXR_PENDING)
        return submitted;
    const uint8_t status = PxrWait(&block);
    while (block.callbacks == callbacksBefore)
        SwitchToThread();
    return status;
}

}  // namespace

Block::Block() : PxrDcb{} {
    PxrSetCallback(this, CountCallback);
}

uint8_t Block::Run(decltype(&PxrSubmit) submit) {
    const int before = callbacks;
    return Finish(*this, before, submit(this));
}

bool Block::AwaitCallbacks(int count, std::chrono::milliseconds limit) const {
    return WaitUntil([&] { return callbacks == count; }, limit);
}

uint8_t End::Call(const PxrAddress& address) {
    opening.command = PXR_CONNECT;
    opening.callKind = PXR_CALL_BY_ADDRESS;
    opening.service = 0x33;
    opening.address = address;
    opening.buffer = &session;
    return opening.Run(PxrSubmit);
}

uint8_t End::Submit(Block& block, uint8_t command, const void* buffer, size_t length) {
    block.command = command;
    block.connection = opening.connection;
    block.buffer = const_cast<void*>(buffer);
    block.length = static_cast<uint16_t>(length);
    return PxrSubmitStream(&block);
}

uint8_t End::Send(std::string_view bytes) {
    uint8_t status = PXR_OK;
    for (size_t at = 0; at < bytes.size() && status == PXR_OK; at += 5000) {
        const std::string_view piece = bytes.substr(at, 5000);
        const int before = sending.callbacks;
        status = Finish(sending, before, Submit(sending, PXR_SEND_MORE, piece.data(), piece.size()));
    }
    return status;
}

std::string End::Receive(size_t size, size_t step) {
    std::string bytes(size, '\0');
    size_t at = 0;
    for (; at < size; at += receiving.length) {
        const int before = receiving.callbacks;
        if (Finish(receiving, before, Submit(receiving, PXR_RECEIVE, &bytes[at], std::min(step, size - at))) != PXR_OK)
            break;
    }
    bytes.resize(at);
    return bytes;
}

void End::SetCompression(uint32_t level) {
    Block block;
    block.parameter = level;
    EXPECT_EQ(Submit(block, PXR_SET_COMPRESSION), PXR_OK);
}

void End::HangUp() {
    if (opening.connection == 0 || hangUps[0].command != 0)
        return;
    for (Block& block : hangUps)
        EXPECT_EQ(Submit(block, PXR_HANG_UP), PXR_PENDING);
    for (Block& block : hangUps)
        EXPECT_TRUE(block.AwaitCallbacks(1));
}

void TransportTest::SetUp() {
    SetEnvironmentVariableA("RUROV_INI", (folder / "rurov.ini").c_str());
    refusing = false;
    static PxrDcb listener{.command = PXR_LISTEN, .callback = OnCall, .service = kService};
    ASSERT_EQ(PxrSubmit(&listener), PXR_PENDING);
}

void TransportTest::Setting(const char* key, const std::string& value) {
    WritePrivateProfileStringA("Transport", key, value.c_str(), (folder / "rurov.ini").c_str());
}

PxrAddress TransportTest::Endpoint(const std::string& text) {
    PxrAddress address;
    EXPECT_TRUE(PxrAddressFromEndpoint(text.c_str(), &address)) << text;
    return address;
}

const PxrAddress& TransportTest::Listening() {
    static const PxrAddress own = [] {
        PxrAddress address = Endpoint("127.0.0.1:0");
        EXPECT_EQ(PxrListenOn(&address), PXR_OK);
        return address;
    }();
    return own;
}

uint16_t TransportTest::Port() {
    return MAKEWORD(Listening().node[5], Listening().node[4]);
}

void TransportTest::OnCall(PxrDcb* listener) {
    if (refusing) {
        listener->length = 0;
        return;
    }
    auto& record = *static_cast<PxrListenRecord*>(listener->buffer);
    auto end = std::make_unique<End>();
    end->session = record.session;
    record.session.version = record.session.version + 1;
    end->opening.command = PXR_ANSWER;
    PxrPrepareName("files", end->opening.name);
    EXPECT_EQ(PxrSubmit(&end->opening), PXR_PENDING);
    answered = end.release();
}

std::unique_ptr<End> TransportTest::Connect(End& caller, const PxrAddress& address) {
    EXPECT_EQ(caller.Call(address), PXR_OK);
    std::unique_ptr<End> answerer(answered.exchange(nullptr));
    EXPECT_TRUE(answerer && answerer->opening.AwaitCallbacks(1));
    return answerer;
}

}  // namespace qov::test
