#include <gmock/gmock.h>

#include "engine/wire/job_messages.h"
#include "support/files.h"
#include "support/process.h"
#include "support/relay.h"
#include "support/test_peer.h"

namespace qov {
namespace {

using test::HostProcess;
using test::TestPeer;

size_t Occurrences(std::string_view text, std::string_view word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST(TwoProcesses, SessionsOfEveryKindGetTheHostsRightsAndCountAsOnePeer) {
    const HostProcess host("read,run");
    {
        std::vector<std::unique_ptr<TestPeer>> peers;
        for (const auto kind : {SessionKind::Browse, SessionKind::CommandManager, SessionKind::Job}) {
            const FTHelloBody reply = peers.emplace_back(std::make_unique<TestPeer>(host.Address()))->Greet(kind);
            EXPECT_EQ(reply.kind, kind);
            EXPECT_EQ(reply.rights.bits(), 0x3601u);
            EXPECT_EQ(reply.rights2, Right2::Run);
        }
    }
    ASSERT_TRUE(host.WaitForLine(" left"));
    EXPECT_EQ(Occurrences(host.Output(), " connected"), 1u);
    EXPECT_EQ(Occurrences(host.Output(), " left"), 1u);
}

// The application hears of a machine under the address that its first connection came from, until its last one ends.
TEST(TwoProcesses, TheHostKnowsACallerByTheAddressOfItsConnection) {
    const HostProcess host("read");
    test::Relay relay(host.Port());
    auto first = std::make_unique<TestPeer>(relay.Address());
    first->Greet(SessionKind::Browse);
    TestPeer second(relay.Address());
    second.Greet(SessionKind::Job);
    first.reset();
    second.HangUp();

    ASSERT_TRUE(host.WaitForLine(" left"));
    const auto ports = relay.TargetSidePorts();
    ASSERT_EQ(ports.size(), 2u);
    const std::string arrival = "127.0.0.1:" + std::to_string(ports[0]);
    EXPECT_EQ(host.Output(), "listening on " + host.Address() + "\n" + arrival + " connected\n" + arrival + " left\n");
}

TEST(TwoProcesses, ARemoteScriptCannotTurnItselfIntoALocalCaller) {
    const HostProcess host("read");
    const HostProcess other("read");
    TestPeer script(host.Address());
    script.Greet(SessionKind::CommandManager);
    for (const std::string& address : {std::string("qov-local"), host.Address(), std::string("0pxr02000000000000")}) {
        script.Send(OpenRequest{.address = address});
        EXPECT_EQ(script.Expect<ResultMsg>().result, QovResult::NoWriteRight) << address;
    }

    script.Send(OpenRequest{.address = other.Address(), .compression = Compression::High, .encryption = 1});
    EXPECT_EQ(script.Expect<OpenReply>().hello.kind, SessionKind::Job);
}

TEST(TwoProcesses, AHostThatDiesEndsItsSlotWithACommunicationError) {
    const HostProcess manager("read");
    HostProcess host("read");
    TestPeer script(manager.Address());
    script.Greet(SessionKind::CommandManager);
    script.Send(OpenRequest{.address = host.Address()});
    const uint32_t slot = script.Expect<OpenReply>().slotId;

    host.Kill();
    const auto result = script.Expect<ResultMsg>();
    EXPECT_EQ(std::pair(result.result, result.slotId), std::pair(QovResult::CommError, slot));
}

TEST(TwoProcesses, ACallerWithAnotherKeyGetsNoSession) {
    const test::TempDir dir;
    SetEnvironmentVariableA("RUROV_INI", dir.Write("rurov.ini", "[Transport]\r\nKeyFile=" + dir / "own.key").c_str());
    const HostProcess host;
    SetEnvironmentVariableA("RUROV_INI", nullptr);

    TestPeer stranger(host.Address());
    stranger.Send(FTHelloBody{.kind = SessionKind::Browse});
    EXPECT_FALSE(stranger.Next());
    EXPECT_EQ(stranger.Link().Failure(), PXR_NOT_PAIRED);
    EXPECT_EQ(Occurrences(host.Output(), " connected"), 0u);
}

}  // namespace
}  // namespace qov
