#include <winsock2.h>

#include <future>

#include "support/random_bytes.h"
#include "support/relay.h"
#include "support/wait.h"
#include "transport/ends.h"

namespace qov::test {
namespace {

constexpr size_t kMiB = 1024 * 1024;

// Sends until the peer stops taking, and returns how much was sent. A send may be pending merely because the writer is
// behind; the link is full when one stays so.
size_t FillUntilFull(End& sender) {
    const std::string piece = RandomBytes(60'000);
    size_t sent = 0;
    for (bool full = false; !full && sent < 64 * kMiB; sent += piece.size()) {
        const int before = sender.sending.callbacks;
        full = sender.Submit(sender.sending, PXR_SEND, piece.data(), piece.size()) == PXR_PENDING &&
               !WaitUntil([&] { return sender.sending.callbacks > before; }, std::chrono::milliseconds(500));
    }
    EXPECT_LT(sent, 64 * kMiB) << "the link never filled";
    return sent;
}

// The same with the bytes of `stream`, in small pieces, so that what arrives can be checked.
size_t FillInSmallPieces(End& sender, std::string_view stream) {
    constexpr size_t kPiece = 4'000;
    size_t sent = 0;
    for (bool full = false; !full && sent + kPiece <= stream.size(); sent += kPiece) {
        const int before = sender.sending.callbacks;
        full = sender.Submit(sender.sending, PXR_SEND, &stream[sent], kPiece) == PXR_PENDING &&
               !WaitUntil([&] { return sender.sending.callbacks > before; }, std::chrono::milliseconds(500));
    }
    EXPECT_LT(sent, stream.size()) << "the link never filled";
    return sent;
}

// What holds for every link, inside the process and over TCP.
class Link : public TransportTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        caller.session.version = 0x100;
        answerer = Connect(caller, GetParam() == PXR_ADDRESS_TCP ? Listening() : PxrAddress{PXR_ADDRESS_LOCAL});
        ASSERT_TRUE(answerer);
    }

    End caller;
    std::unique_ptr<End> answerer;
};

INSTANTIATE_TEST_SUITE_P(Each, Link, testing::Values(PXR_ADDRESS_LOCAL, PXR_ADDRESS_TCP));

TEST_P(Link, EndsLearnAboutEachOther) {
    EXPECT_EQ(answerer->session.version, 0x100);
    EXPECT_EQ(caller.session.version, 0x101);

    PxrConnectionRecord peer;
    ASSERT_TRUE(PxrConnectionInfo(answerer->opening.connection, &peer));
    EXPECT_EQ(peer.address.type, GetParam());
    EXPECT_TRUE(peer.isThisProcess);

    Block service;
    service.command = PXR_CALL_SERVICE;
    service.connection = caller.opening.connection;
    PxrPrepareName("files", service.peerName);
    EXPECT_EQ(PxrSubmit(&service), PXR_OK);
    PxrPrepareName("other", service.peerName);
    EXPECT_EQ(PxrSubmit(&service), PXR_REFUSED);
}

TEST_P(Link, IsAByteStreamWhateverTheCompression) {
    const std::string bytes = RandomBytes(3 * kMiB) + std::string(3 * kMiB, 'x') + RandomBytes(kMiB, 2);
    auto received = std::async(std::launch::async, [&] { return answerer->Receive(bytes.size(), 4099); });
    for (size_t at = 0; at < bytes.size(); at += 300'000) {
        caller.SetCompression(at / 300'000 % 6);
        ASSERT_EQ(caller.Send(std::string_view(bytes).substr(at, 300'000)), PXR_OK);
    }
    EXPECT_TRUE(received.get() == bytes);
}

TEST_P(Link, SendsStayPendingUntilThePeerReceives) {
    const size_t sent = FillUntilFull(caller);
    EXPECT_EQ(answerer->Receive(sent).size(), sent);
    EXPECT_EQ(PxrWait(&caller.sending), PXR_OK);
}

// Both ends send before either receives. A send that waited for the network would keep its end from ever receiving.
TEST_P(Link, SmallSendsNeverWaitForThePeer) {
    const std::string there = RandomBytes(16 * kMiB, 3), back = RandomBytes(16 * kMiB, 4);
    auto sentThere = std::async(std::launch::async, [&] { return FillInSmallPieces(caller, there); });
    auto sentBack = std::async(std::launch::async, [&] { return FillInSmallPieces(*answerer, back); });
    constexpr auto kLongEnough = std::chrono::seconds(20);
    const bool filled = sentThere.wait_for(kLongEnough) == std::future_status::ready &&
                        sentBack.wait_for(kLongEnough) == std::future_status::ready;
    if (!filled) {
        caller.HangUp();
        answerer->HangUp();
    }
    ASSERT_TRUE(filled) << "a send waited for the peer";

    const size_t thereSize = sentThere.get(), backSize = sentBack.get();
    auto receivedThere = std::async(std::launch::async, [&] { return answerer->Receive(thereSize); });
    EXPECT_TRUE(caller.Receive(backSize) == back.substr(0, backSize));
    EXPECT_TRUE(receivedThere.get() == there.substr(0, thereSize));
    EXPECT_EQ(PxrWait(&caller.sending), PXR_OK);
    EXPECT_EQ(PxrWait(&answerer->sending), PXR_OK);
}

TEST_P(Link, HangUpFlushesAndEndsPendingBlocks) {
    char byte = 0;
    ASSERT_EQ(caller.Submit(caller.receiving, PXR_RECEIVE, &byte, 1), PXR_PENDING);
    const std::string last = RandomBytes(400'000);
    ASSERT_EQ(caller.Send(last), PXR_OK);
    caller.HangUp();
    EXPECT_EQ(caller.receiving.callbacks, 1);
    EXPECT_EQ(caller.receiving.status, PXR_HUNG_UP);
    EXPECT_EQ(caller.Send("more"), PXR_BAD_CONNECTION);

    EXPECT_TRUE(answerer->Receive(last.size()) == last);
    EXPECT_EQ(answerer->Receive(1), "");
    EXPECT_EQ(answerer->receiving.status, PXR_HUNG_UP);
}

using Network = TransportTest;

TEST_F(Network, CompressesOnlyWhenAsked) {
    Relay relay(Port());
    End caller;
    const auto answerer = Connect(caller, Endpoint(relay.Address()));
    const std::string text(400'000, 't');
    for (const auto& [level, compressed] : {std::pair{1, false}, {5, true}}) {
        const uint64_t before = relay.BytesCarried();
        caller.SetCompression(level);
        ASSERT_EQ(caller.Send(text), PXR_OK);
        ASSERT_TRUE(answerer->Receive(text.size()) == text);
        EXPECT_EQ(relay.BytesCarried() - before < text.size() / 10, compressed) << level;
    }
}

TEST_F(Network, ACutOrDamagedLinkFailsAndNeverDeliversWrongBytes) {
    for (const auto fault : {&Relay::CutAfter, &Relay::DamageAfter}) {
        Relay relay(Port());
        End caller;
        const auto answerer = Connect(caller, Endpoint(relay.Address()));
        (relay.*fault)(100'000);
        const std::string bytes = RandomBytes(400'000);
        caller.Send(bytes);

        const std::string received = answerer->Receive(bytes.size());
        EXPECT_LT(received.size(), bytes.size());
        EXPECT_TRUE(bytes.starts_with(received));
        EXPECT_EQ(answerer->receiving.status, PXR_LINK_LOST);
        EXPECT_EQ(caller.Receive(1), "");
    }
}

TEST_F(Network, TheAnsweringEndKnowsACallerByWhereItsConnectionComesFrom) {
    Relay relay(Port());
    End first, second;
    const std::unique_ptr<End> answerers[] = {Connect(first, Endpoint(relay.Address())),
                                              Connect(second, Endpoint(relay.Address()))};
    std::vector<std::string> seen, expected;
    for (const auto& answerer : answerers) {
        PxrConnectionRecord peer;
        ASSERT_TRUE(answerer && PxrConnectionInfo(answerer->opening.connection, &peer));
        char text[PXR_ENDPOINT_TEXT_SIZE];
        PxrAddressToEndpoint(&peer.address, text);
        seen.push_back(text);
    }
    for (const uint16_t port : relay.TargetSidePorts())
        expected.push_back("127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(seen, expected);
}

TEST_F(Network, FailedCallsSayWhy) {
    End caller;
    EXPECT_EQ(caller.Call(Endpoint("127.0.0.1:1")), PXR_NO_ANSWER);
    refusing = true;
    EXPECT_EQ(caller.Call(Listening()), PXR_REFUSED);
    Setting("KeyFile", folder.Write("broken.key", "not a key"));
    EXPECT_EQ(caller.Call(Listening()), PXR_NO_KEY);
    EXPECT_EQ(folder.Read("broken.key"), "not a key");
}

TEST_F(Network, ACancelledCallNeverCallsBack) {
    Relay relay(Port());
    relay.StallAfter(1);
    End caller;
    caller.opening.command = PXR_CONNECT;
    caller.opening.callKind = PXR_CALL_BY_ADDRESS;
    caller.opening.address = Endpoint(relay.Address());
    caller.opening.buffer = &caller.session;
    ASSERT_EQ(PxrSubmit(&caller.opening), PXR_PENDING);
    ASSERT_TRUE(WaitUntil([&] { return relay.Stalled(); }));

    PxrDcb cancel{.command = PXR_CANCEL, .buffer = static_cast<PxrDcb*>(&caller.opening)};
    EXPECT_EQ(PxrSubmit(&cancel), PXR_OK);
    EXPECT_EQ(caller.opening.status, PXR_CANCELLED);
    relay.Resume();
    EXPECT_EQ(PxrProbe(&caller.opening.address), PXR_OK);
    EXPECT_EQ(caller.opening.callbacks, 0);
}

TEST_F(Network, ACallerThatTricklesItsHandshakeIsDropped) {
    Setting("HandshakeSeconds", "1");
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(Port())};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const SOCKET idler = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(idler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // The start of a long handshake record, and then its bytes one by one: too few to complete it in time.
    constexpr char kStart[] = {22, 3, 1, 0x3F, 0, 1, 0, 0x3E, 0};
    ::send(idler, kStart, sizeof kStart, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::send(idler, "", 1, 0) != 1; }, std::chrono::seconds(30)));
    closesocket(idler);
}

// A link whose keep-alive interval is a second, so that three seconds of silence end it.
class QuietLink : public TransportTest {
protected:
    static constexpr std::chrono::seconds kLongerThanSilenceMayLast{5};

    void SetUp() override {
        TransportTest::SetUp();
        Setting("KeepAliveSeconds", "1");
        answerer = Connect(caller, Endpoint(relay.Address()));
        ASSERT_TRUE(answerer);
    }

    Relay relay{Port()};
    End caller;
    std::unique_ptr<End> answerer;
};

TEST_F(QuietLink, LivesOnWhileIdleOrWhileItsReaderHoldsUpItsSender) {
    char byte = 0;
    ASSERT_EQ(caller.Submit(caller.receiving, PXR_RECEIVE, &byte, 1), PXR_PENDING);
    EXPECT_FALSE(caller.receiving.AwaitCallbacks(1, kLongerThanSilenceMayLast));
    ASSERT_EQ(answerer->Send("!"), PXR_OK);
    ASSERT_TRUE(caller.receiving.AwaitCallbacks(1));
    EXPECT_EQ(caller.receiving.status, PXR_OK);

    // The answering end lets everything wait, and only then reads it.
    const size_t sent = FillUntilFull(caller);
    const int before = caller.sending.callbacks;
    EXPECT_FALSE(WaitUntil([&] { return caller.sending.callbacks > before; }, kLongerThanSilenceMayLast));
    EXPECT_EQ(answerer->Receive(sent).size(), sent);
    EXPECT_EQ(PxrWait(&caller.sending), PXR_OK);
}

TEST_F(QuietLink, IsLostAtBothEndsOnceItHearsNothing) {
    relay.StallAfter(0);
    End* const ends[] = {&caller, answerer.get()};
    char bytes[std::size(ends)] = {};
    for (size_t i = 0; i < std::size(ends); ++i)
        ASSERT_EQ(ends[i]->Submit(ends[i]->receiving, PXR_RECEIVE, &bytes[i], 1), PXR_PENDING);
    for (End* const end : ends) {
        EXPECT_TRUE(end->receiving.AwaitCallbacks(1, std::chrono::seconds(20)));
        EXPECT_EQ(end->receiving.status, PXR_LINK_LOST);
    }
    EXPECT_EQ(caller.Send("late"), PXR_LINK_LOST);
}

}  // namespace
}  // namespace qov::test
