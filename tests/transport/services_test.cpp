#include <windows.h>

#include <rurov_rpc.h>

#include <cstring>
#include <future>

#include "support/relay.h"
#include "transport/ends.h"

namespace qov::test {
namespace {

class Requests : public TransportTest {
protected:
    static constexpr uint8_t kEchoService = '4';
    static constexpr uint16_t kSlot = 64;
    static constexpr size_t kBody = sizeof(PxrRpcHeader) + 1;

    void SetUp() override {
        TransportTest::SetUp();
        served = 0;
        PxrRpcBlock registration{.command = PXR_RPC_REGISTER, .service = kEchoService, .handler = AddOne};
        ASSERT_EQ(PxrRpcSubmit(&registration), 0);
        PxrRpcEnd();
    }

    static void PXR_CALL AddOne(PxrRpcBlock* request) {
        ++served;
        ++request->packet[kBody];
        request->length = kBody + 1;
    }

    // How many answers came.
    int Ask(const PxrAddress& destination, uint8_t service = kEchoService, uint16_t ticks = 1000) {
        packets.assign(4 * kSlot, 0xEE);
        Header(0) = {.destination = destination};
        packets[kBody - 1] = service;
        packets[kBody] = 41;
        PxrRpcBlock call{.command = PXR_RPC_CALL, .retries = 2, .timeout = ticks, .expected = 3, .length = kSlot};
        call.packet = packets.data();
        EXPECT_EQ(PxrRpcSubmit(&call), 0);
        return call.count;
    }

    PxrRpcHeader& Header(size_t slot) { return *reinterpret_cast<PxrRpcHeader*>(&packets[slot * kSlot]); }

    std::vector<uint8_t> packets;
    static inline std::atomic<int> served;
};

TEST_F(Requests, ABroadcastGoesToEachListedPeerOnce) {
    EXPECT_EQ(Ask({}), 0);

    const Relay first(Port()), second(Port());
    Setting("Peers", first.Address() + ", 127.0.0.1:1," + second.Address() + "," + first.Address());
    ASSERT_EQ(Ask({}), 2);
    EXPECT_EQ(served, 2);
    for (const size_t slot : {1, 2}) {
        EXPECT_EQ(packets[slot * kSlot + kBody], 42);
        EXPECT_EQ(packets[slot * kSlot + kBody + 1], 0);
        EXPECT_EQ(Header(slot).length, 2);
    }
    EXPECT_NE(std::memcmp(&Header(1).responder, &Header(2).responder, sizeof(PxrAddress)), 0);
    EXPECT_EQ(packets[3 * kSlot], 0xEE);
}

TEST_F(Requests, NoAnswerIsNotAnError) {
    EXPECT_EQ(Ask(Listening()), 1);
    EXPECT_EQ(Ask(Listening(), kEchoService + 1), 0);

    Relay relay(Port());
    relay.StallAfter(0);
    EXPECT_EQ(Ask(Endpoint(relay.Address()), kEchoService, PXR_RPC_TICKS_PER_SECOND / 2), 0);
}

TEST_F(Requests, NamesAreLookedUpAmongTheListedPeers) {
    const Relay first(Port()), second(Port());
    Block name;
    name.command = PXR_REGISTER_NAME;
    PxrPrepareName("Office", name.name);
    ASSERT_EQ(PxrSubmit(&name), PXR_OK);

    const auto owners = [](const char* text) {
        Block call;
        call.command = PXR_CONNECT;
        call.callKind = PXR_CALL_BY_NAME;
        PxrPrepareName(text, call.name);
        EXPECT_EQ(call.Run(PxrSubmit), PXR_OK);
        return int{call.count};
    };
    EXPECT_EQ(owners("office"), 0);
    EXPECT_EQ(owners("127.0.0.9:80"), 1);
    Setting("Peers", first.Address() + "," + second.Address());
    EXPECT_EQ(owners("office"), 2);
    EXPECT_EQ(owners("elsewhere"), 0);
}

TEST(Services, AddressesRoundTripAndBadTextsAreRefused) {
    PxrAddress address, again;
    char text[PXR_ADDRESS_TEXT_SIZE], endpoint[PXR_ENDPOINT_TEXT_SIZE];
    ASSERT_TRUE(PxrAddressFromEndpoint("127.0.1.255:7700", &address));
    PxrAddressToText(&address, text);
    EXPECT_STREQ(text, "0pxr0B7F0001FF1E14");
    ASSERT_TRUE(PxrAddressFromText(text, &again));
    PxrAddressToEndpoint(&again, endpoint);
    EXPECT_STREQ(endpoint, "127.0.1.255:7700");

    for (const char* bad : {"", "127.0.0.1", "127.0.0.256:1", "127.0.0.1:65536", "127.0.1:80", "127.0.0.1:80x"})
        EXPECT_FALSE(PxrAddressFromEndpoint(bad, &address)) << bad;
    for (const char* bad :
         {"0pxr", "0pxr007F0001FF1E14", "0pxr0B7F0001FF1E1", "0pxr0B7F0001FF1E1G", "0pxr0B7F0001FF1E140"})
        EXPECT_FALSE(PxrAddressFromText(bad, &address)) << bad;
}

TEST(Services, ALockIsABinarySemaphoreWithoutAnOwner) {
    const uint16_t lock = PxrLockCreate();
    PxrLockRelease(lock);
    EXPECT_TRUE(PxrLockTry(lock));
    EXPECT_FALSE(PxrLockWait(lock, 10));

    auto taken = std::async(std::launch::async, PxrLockTake, lock);
    PxrLockRelease(lock);
    EXPECT_TRUE(taken.get());

    taken = std::async(std::launch::async, PxrLockTake, lock);
    PxrLockDelete(lock);
    EXPECT_FALSE(taken.get());
}

TEST(Services, DayNumbersAreConsecutiveAndKnowTheWeekday) {
    const PxrDate tuesday{29, 2, 2000};
    const uint32_t day = PxrDateToDay(&tuesday);
    EXPECT_EQ(day % 7, 2u);
    PxrDate next;
    PxrDayToDate(day + 1, &next);
    EXPECT_EQ(std::tuple(next.day, next.month, next.year), std::tuple(1, 3, 2000));

    const PxrDate nonsense{};
    EXPECT_GT(PxrDateToDay(&nonsense), 0u);
    EXPECT_LT(PxrDateToDay(&nonsense), day);
}

}  // namespace
}  // namespace qov::test
