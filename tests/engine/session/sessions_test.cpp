#include <gmock/gmock.h>

#include <list>
#include <set>

#include "common/basics/strings.h"
#include "engine/app/window_messages.h"
#include "engine/browse/browse_service.h"
#include "engine/fake_application.h"
#include "engine/link/window_link.h"
#include "engine/session/flood_service.h"
#include "engine/session/listener.h"
#include "engine/session/peer_table.h"
#include "engine/session/pending_call.h"
#include "engine/wire/browse_messages.h"
#include "support/relay.h"
#include "support/test_peer.h"

namespace qov {
namespace {

using test::FloodService;
using test::TestPeer;
using test::WaitUntil;
using testing::ElementsAre;

class Listening : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(FTransStartListening({.browse = MakeBrowseService, .job = FloodService::Make}));
    }

    // The next test must find no session of this one.
    void TearDown() override {
        EXPECT_TRUE(WaitUntil([&] {
            const auto& reports = PeerReports();
            return std::ranges::count(reports, 0u) == std::ranges::count(reports, 1u) && FloodService::alive == 0;
        }));
    }

    // Where this process takes calls over TCP.
    static uint16_t Port() {
        static const uint16_t port = [] {
            PxrAddress address;
            EXPECT_TRUE(PxrAddressFromEndpoint("127.0.0.1:0", &address));
            EXPECT_EQ(PxrListenOn(&address), PXR_OK);
            return static_cast<uint16_t>(address.node[4] << 8 | address.node[5]);
        }();
        return port;
    }

    const std::vector<uint32_t>& PeerReports() {
        for (const QovAppMsg& message : app.Take(QOV_CMD_PEER))
            peerReports_.push_back(+message.value);
        return peerReports_;
    }

    // Everything that the peer sent before has been served when this returns.
    static void RoundTrip(TestPeer& pane) {
        pane.Send(AckMsg{7});
        const auto echo = pane.NextOfAll();
        EXPECT_TRUE(echo && echo->code == FTMSG_ACK);
    }

    test::FakeApplication app;

private:
    std::vector<uint32_t> peerReports_;
};

using Sessions = Listening;

TEST_F(Sessions, TheHelloReplyCarriesTheApplicationsRightsAndNotTheCallers) {
    app.Grant({.rights = QOV_RIGHT_READ, .rights2 = QOV_RIGHT2_INVENTORY, .userContext = 2});
    for (const auto kind : {SessionKind::Browse, SessionKind::CommandManager, SessionKind::Job}) {
        TestPeer peer("qov-local");
        peer.Send(FTHelloBody{.kind = kind, .rights = Rights::fromBits(~0u), .rights2 = Rights2::fromBits(~0u)});
        const auto reply = peer.Expect<FTHelloBody>();
        EXPECT_EQ(reply.kind, kind);
        EXPECT_EQ(reply.commandManager, kind == SessionKind::CommandManager);
        EXPECT_EQ(reply.rights.bits(), 0x3601u);
        EXPECT_EQ(reply.rights2.bits(), 0x40000u);
        EXPECT_EQ(reply.userContext, 2u);
        EXPECT_EQ(reply.systemDrive, 3);
    }
}

TEST_F(Sessions, APeerIsReportedAtItsFirstSessionAndAfterItsLast) {
    TestPeer first, second;
    first.Greet(SessionKind::Job);
    second.Greet(SessionKind::Browse);
    ASSERT_TRUE(WaitUntil([] { return FloodService::alive == 1; }));
    first.HangUp();
    ASSERT_TRUE(WaitUntil([] { return FloodService::alive == 0; }));
    RoundTrip(second);
    EXPECT_THAT(PeerReports(), ElementsAre(1));

    second.HangUp();
    ASSERT_TRUE(WaitUntil([&] { return PeerReports().size() > 1; }));
    EXPECT_THAT(PeerReports(), ElementsAre(1, 0));
}

TEST_F(Sessions, AServiceLearnsWhetherItsCallerLeftOrWasLost) {
    FloodService::callersLeft = 0;
    test::Relay relay(Port());
    TestPeer lost(relay.Address()), leaving(Format("127.0.0.1:%u", Port()));
    lost.Greet(SessionKind::Job);
    leaving.Greet(SessionKind::Job);
    ASSERT_TRUE(WaitUntil([] { return FloodService::alive == 2; }));
    relay.Cut();
    ASSERT_TRUE(WaitUntil([] { return FloodService::alive == 1; }));
    EXPECT_EQ(FloodService::callersLeft, 0);
    leaving.HangUp();
    EXPECT_TRUE(WaitUntil([] { return FloodService::callersLeft == 1; }));
}

TEST_F(Sessions, NonsenseEndsThatSessionAndNoOther) {
    TestPeer bystander;
    bystander.Greet(SessionKind::Browse);
    const std::function<void(TestPeer&)> offences[] = {
        [](TestPeer& peer) { peer.Send(FTMSG_MKDIR, RawBody{AsBytes("no terminator")}); },
        [](TestPeer& peer) {
            peer.SendBytes(std::array<uint8_t, 4>{FTMSG_FILE_DATA, 0, 0xFD, 0x13});
        },
        [](TestPeer& peer) { peer.Send(FTHelloBody{.kind = SessionKind::Job}); },
    };
    for (const auto& offend : offences) {
        TestPeer peer;
        peer.Greet(SessionKind::Browse);
        offend(peer);
        EXPECT_TRUE(peer.WaitForEnd());
    }

    bystander.Send(FTMSG_FILE_DATA, std::array<uint8_t, kMaxBodySize>{});
    bystander.Send(FTMsgCode{72});
    RoundTrip(bystander);
}

TEST_F(Sessions, ASilentLinkSendsAnEmptyMessageAtTick540) {
    const auto tick = [](int count) {
        while (count-- > 0)
            QovKeepAlive();
    };
    const uint8_t localNode[6] = {};
    TestPeer peer;
    peer.Greet(SessionKind::Browse);
    for (int round = 0; round < 2; ++round) {
        tick(539);
        RoundTrip(peer);
    }
    tick(540);
    EXPECT_EQ(peer.NextOfAll().value().code, FTMSG_END);

    EXPECT_EQ(QovSendCount(localNode), 3u);
    const uint8_t otherNode[6] = {1};
    EXPECT_EQ(QovSendCount(otherNode), QOV_NO_SENDS);
}

// Two processes of one machine are two peers here; only the listener's limits go by machine.
TEST_F(Sessions, SendsAreCountedForAPeerByItsAddressAndPort) {
    test::Relay relay(Port());
    TestPeer first(relay.Address()), second(relay.Address());
    first.Greet(SessionKind::Browse);
    second.Greet(SessionKind::Browse);
    const auto ports = relay.TargetSidePorts();
    ASSERT_EQ(ports.size(), 2u);
    for (const uint16_t port : {ports[0], ports[1], uint16_t(ports[0] ^ ports[1])}) {
        const uint8_t node[6] = {127, 0, 0, 1, uint8_t(port >> 8), uint8_t(port)};
        EXPECT_EQ(QovSendCount(node), port == ports[0] || port == ports[1] ? 1u : QOV_NO_SENDS) << port;
    }
}

TEST_F(Sessions, LinksMayBeClosedAtAnyMomentOfTheirCall) {
    const std::string overTcp = Format("127.0.0.1:%u", Port());
    for (int i = 0; i < 60; ++i) {
        TestPeer peer(i % 2 ? kLocalAddress : overTcp);
        if (i % 3 == 1)
            Sleep(i % 7);
        if (i % 3 == 2)
            peer.Greet(SessionKind::Job);
    }
    TestPeer last(overTcp);
    last.Greet(SessionKind::Browse);
    RoundTrip(last);
}

using FullTables = Listening;

constexpr uint8_t kTableSize = 50;

PeerAddress Machine(uint8_t number, uint8_t channel = 0) {
    return {.netType = PXR_ADDRESS_TCP, .channel = channel, .node = {number}};
}

TEST_F(FullTables, AMachineMayHaveTwoCallsPendingAndACallWithoutAnEntryIsTaken) {
    std::list<PendingCall> calls;
    for (uint8_t number = 0; number < kTableSize; ++number)
        EXPECT_FALSE(calls.emplace_back(Machine(number)).Refused());
    EXPECT_FALSE(calls.emplace_back(Machine(0, 1)).Refused());
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_TRUE(PendingCall(Machine(0, 2)).Refused());
        EXPECT_FALSE(calls.emplace_back(Machine(kTableSize)).Refused());
    }
    calls.pop_front();
    EXPECT_FALSE(PendingCall(Machine(0)).Refused());
}

TEST_F(FullTables, APeerWithoutAnEntryIsServedAndNeverReported) {
    std::list<PeerPresence> others;
    for (uint8_t number = 0; number < kTableSize; ++number)
        others.emplace_back(Machine(number));
    TestPeer unlisted;
    unlisted.Greet(SessionKind::Job);
    ASSERT_TRUE(WaitUntil([] { return FloodService::alive == 1; }));
    EXPECT_EQ(PeerReports().size(), kTableSize);

    // Its end must not count against a later session that does get an entry.
    others.clear();
    TestPeer listed;
    listed.Greet(SessionKind::Browse);
    unlisted.HangUp();
    ASSERT_TRUE(WaitUntil([] { return FloodService::alive == 0; }));
    RoundTrip(listed);
    EXPECT_EQ(PeerReports().size(), 2u * kTableSize + 1);
}

TEST_F(FullTables, ALinkWithoutAnEntryIsServedButNeitherKeptAliveNorCounted) {
    std::list<TestPeer> peers;
    for (int i = 0; i <= kTableSize; ++i)
        peers.emplace_back().Greet(SessionKind::Browse);
    const uint8_t localNode[6] = {};
    EXPECT_EQ(QovSendCount(localNode), kTableSize);

    for (int tick = 0; tick < 540; ++tick)
        QovKeepAlive();
    EXPECT_EQ(std::prev(peers.end(), 2)->NextOfAll().value().code, FTMSG_END);
    RoundTrip(peers.back());
    RoundTrip(peers.back());
}

using HelloDeadline = Listening;

TEST_F(HelloDeadline, DropsEveryPeerThatDoesNotGreetInTimeButNotASlotWhoseHostTakesLonger) {
    const std::string address = Format("127.0.0.1:%u", Port());
    TestPeer polite(address);
    polite.Greet(SessionKind::Browse);

    // A Host that takes the call, and whose application takes its time over the rights, as one that asks a person.
    test::Relay slowHost(Port());
    TestPeer script;
    script.Greet(SessionKind::CommandManager);
    std::atomic<bool> asked = false;
    app.AnswerWith([&](QovAppMsg& message) {
        if (message.command == QOV_CMD_RIGHTS) {
            slowHost.StallAfter(0);
            asked = true;
        }
        return 0;
    });
    script.Send(OpenRequest{.address = slowHost.Address()});
    ASSERT_TRUE(WaitUntil([&] { return asked.load(); }));

    // Neither the bytes of a hello that never ends nor other messages buy time. These peers call after the slot has
    // sent its hello, so that their time runs out after any that the slot might have had.
    TestPeer silent(address), trickling(address), chatting(address);
    trickling.SendBytes(ByteView(std::bit_cast<std::array<uint8_t, kMsgHeaderSize>>(CommMsgHeader{FTMSG_HELLO, 1000})));
    const auto dropped = [](TestPeer& peer) { return !peer.Link().Receive() && peer.Link().Failure() != PXR_OK; };
    const auto allDropped = [&] { return dropped(silent) && dropped(trickling) && dropped(chatting); };
    for (auto left = test::kPatience.count(); left > 0 && !WaitUntil(allDropped, std::chrono::seconds(1)); --left) {
        std::ignore = trickling.TrySendBytes(std::array<uint8_t, 1>{});
        chatting.Send(FTMSG_END);
    }
    EXPECT_TRUE(allDropped());

    slowHost.Resume();
    EXPECT_NE(script.Expect<OpenReply>().slotId, 0u);
    RoundTrip(polite);
    app.AnswerWith(nullptr);
}

class CommandManager : public Listening {
protected:
    void SetUp() override { script.Greet(SessionKind::CommandManager); }

    void TearDown() override {
        script.HangUp();
        Listening::TearDown();
    }

    uint32_t OpenSlot(std::string_view address = kLocalAddress) {
        script.Send(OpenRequest{.address = std::string(address)});
        return script.Expect<OpenReply>().slotId;
    }

    void ExpectResult(QovResult code, uint32_t extended) {
        const auto result = script.Expect<ResultMsg>();
        EXPECT_EQ(result.result, code);
        EXPECT_EQ(result.extended, extended);
    }

    TestPeer script;
};

TEST_F(CommandManager, HasTenSlotsWhichAHangUpFrees) {
    std::set<uint32_t> ids;
    for (int i = 0; i < 10; ++i)
        ids.insert(OpenSlot());
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_FALSE(ids.contains(0));
    script.Send(OpenRequest{.address = std::string(kLocalAddress)});
    ExpectResult(QovResult::MemoryError, 0);

    FloodService::slotsHungUp = 0;
    script.Send(FTMSG_HANGUP);
    for (const FTMsgCode code : {FTMSG_CANCEL, FTMSG_CONTEXT}) {
        script.Send(code, SlotMsg{*ids.begin()});
        const auto result = script.Expect<ResultMsg>();
        EXPECT_EQ(std::tuple(ToCode(result.result), result.request, result.slotId), std::tuple(32u, 33u, *ids.begin()))
            << code;
    }
    EXPECT_EQ(FloodService::slotsHungUp, 10);
    EXPECT_NE(OpenSlot(), 0u);
}

// Any caller from outside can say that it is this process, as this one truly does.
TEST_F(CommandManager, TakesNoCallerOverTheNetworkForALocalOne) {
    TestPeer remote(Format("127.0.0.1:%u", Port()));
    remote.Greet(SessionKind::CommandManager);
    remote.Send(OpenRequest{.address = std::string(kLocalAddress)});
    EXPECT_EQ(remote.Expect<ResultMsg>().result, QovResult::NoWriteRight);
}

TEST_F(CommandManager, ReportsACallThatFailsAndALinkThatBreaks) {
    for (int i = 0; i < 11; ++i) {  // A failed slot is free again.
        script.Send(OpenRequest{.address = "nobody"});
        ExpectResult(QovResult::CommError, PXR_NAME_NOT_FOUND);
    }

    test::Relay relay(Port());
    OpenSlot(relay.Address());
    app.Take(QOV_CMD_STATUS);
    relay.Cut();
    ExpectResult(QovResult::CommError, PXR_LINK_LOST);
    EXPECT_STREQ(app.Take(QOV_CMD_STATUS).at(0).status.text,
                 "Communication Error. Error code : 81, Extended error code : 24");
}

TEST_F(CommandManager, AScriptThatDoesNotReadHoldsTheJobBackAndMissesNoReport) {
    constexpr uint32_t kBlocks = 40'000;
    FloodService::blocksSent = 0;
    const uint32_t slot = OpenSlot(Format("127.0.0.1:%u", Port()));
    script.Send(JobStartMsg{.slotId = slot, .onError = kBlocks});

    // A standstill can only be seen by watching for a while; a slow machine merely ends the watch early.
    uint32_t seen = 0;
    do {
        seen = FloodService::blocksSent;
        Sleep(300);
    } while (seen == 0 || seen != FloodService::blocksSent);
    EXPECT_LT(seen, kBlocks / 2);

    uint32_t reports = 0;
    for (auto message = script.NextOfAll(); message; message = script.NextOfAll()) {
        if (message->code == FTMSG_STATUS) {
            ASSERT_EQ(message->View().As<StatusMsg>().value, reports++);
        } else if (message->code == FTMSG_JOB_STARTED) {
            EXPECT_EQ(message->View().As<JobResult>().slotId, slot) << "as the served end knows it";
            break;
        }
    }
    EXPECT_EQ(reports, kBlocks);
}

TEST_F(CommandManager, TakesItsBusySlotsWithItWhenTheScriptGoes) {
    FloodService::blocksSent = 0;
    FloodService::slotsHungUp = 0;
    for (const uint32_t slot : {OpenSlot(), OpenSlot(), OpenSlot()})
        script.Send(JobStartMsg{.slotId = slot, .onError = ~0u});
    ASSERT_TRUE(WaitUntil([] { return FloodService::blocksSent > 1000; }));
    script.HangUp();
    ASSERT_TRUE(WaitUntil([&] { return PeerReports().size() == 2; }));
    EXPECT_THAT(PeerReports(), ElementsAre(1, 0));
    EXPECT_EQ(FloodService::slotsHungUp, 3);
}

class WindowLinks : public Listening {
protected:
    static constexpr LPARAM kTag = 2;

    void SetUp() override {
        window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
    }

    void TearDown() override {
        link.reset();
        DestroyWindow(window);
        Listening::TearDown();
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto& self = *reinterpret_cast<WindowLinks*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == KJ_COMM_EVENT && lParam == kTag && self.link) {
            self.link->Dispatch([&](const CommMsg& received) { self.OnMessage(received); },
                                [&](uint32_t status) { self.failures.push_back(status); });
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void OnMessage(const CommMsg& message) {
        if (message.code != FTMSG_ACK)
            return;
        if (onAck)
            onAck();
        acks.push_back(message.As<AckMsg>().sequence);
    }

    void OpenAndSend(std::string_view address, uint16_t ackCount) {
        link->Open(window, kTag, {.address = address});
        for (uint16_t sequence = 1; sequence <= ackCount; ++sequence)
            link->Send(AckMsg{sequence});
    }

    HWND window;
    std::unique_ptr<WindowLink> link = std::make_unique<WindowLink>();
    std::function<void()> onAck;
    std::vector<uint16_t> acks;
    std::vector<uint32_t> failures;
};

TEST_F(WindowLinks, MessagesKeepTheirOrderWhileAHandlerRunsAMessageLoop) {
    onAck = [&] {
        const size_t before = acks.size();
        PostMessageA(window, KJ_COMM_EVENT, 0, kTag);
        EXPECT_FALSE(WaitUntil([&] { return acks.size() > before; }, std::chrono::milliseconds(150)));
    };
    OpenAndSend(kLocalAddress, 3);
    ASSERT_TRUE(WaitUntil([&] { return acks.size() == 3; }));
    EXPECT_THAT(acks, ElementsAre(1, 2, 3));
    EXPECT_EQ(link->MessageCount(), 8u);
}

TEST_F(WindowLinks, AHandlerMayDestroyTheLink) {
    onAck = [&] { link.reset(); };
    OpenAndSend(kLocalAddress, 50);
    ASSERT_TRUE(WaitUntil([&] { return PeerReports().size() == 2; }));
    EXPECT_THAT(acks, ElementsAre(1));
    EXPECT_THAT(failures, ElementsAre());
}

TEST_F(WindowLinks, AFailureIsReportedOnceAndTheLinkCanBeOpenedAgain) {
    OpenAndSend("0pxr-is-only-a-name", 1);
    ASSERT_TRUE(WaitUntil([&] { return !failures.empty(); }));
    SendMessageA(window, KJ_COMM_EVENT, 0, kTag);
    EXPECT_THAT(failures, ElementsAre(PXR_NAME_NOT_FOUND));

    PxrAddress address;
    char text[PXR_ADDRESS_TEXT_SIZE];
    PxrAddressFromEndpoint(Format("127.0.0.1:%u", Port()).c_str(), &address);
    PxrAddressToText(&address, text);
    OpenAndSend(text, 1);
    ASSERT_TRUE(WaitUntil([&] { return !acks.empty(); }));
    EXPECT_EQ(link->Peer().netType, PXR_ADDRESS_TCP);
}

}  // namespace
}  // namespace qov
