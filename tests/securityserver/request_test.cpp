/*
 * Tests how a server handles single requests, called directly in this process. Most tests build a
 * BareService, pass a command and payload to Ask, and look at the outcome's code, length and
 * payload and at what the server noted in its queries, its table and its killed flag. A length of
 * 0 means that no answer is sent, though the code can still give the reason. The last two tests
 * drive SecurId::Step instead, with agent functions of their own and the time as an argument.
 */
#include <gmock/gmock.h>

#include "securityserver/bare_service.h"
#include "securityserver/base/trace.h"
#include "securityserver/protocol/group_id.h"

namespace qov::test {
namespace {

using Bytes = std::vector<uint8_t>;

const KvrBlockCodec codec;
// A BareService has the default group unless configured otherwise. The first of these ids differs
// from it in the bytes, the second in the prefix alone, and the two lead to different error codes.
constexpr KvrGroupId kOtherGroup = {.bytes = {1}};
constexpr KvrGroupId kOtherPrefix = {.prefix = 1};
// Of an answer to a credential check, checked or refused.
constexpr size_t kCheckAnswerLength = 6405;

// The private key and its pass phrase are needed to answer a challenge, and allowOlderHost to
// answer the older list commands.
ServiceConfig WithKey() {
    return {.privateKey = GroupKeys().privateKey, .passPhrase = "Qbzt", .allowOlderHost = true};
}

// Encrypts with the group's public key, as a client does for its challenge, so that it takes the
// private key to read it.
Bytes Enciphered(std::string_view text) {
    RsaKey key;
    Bytes out;
    EXPECT_EQ(key.SetPublicKeyFromBuffer(GroupKeys().publicKey), kRsaOk);
    EXPECT_EQ(key.PublicEncrypt(AsBytes(text), out), kRsaOk);
    return out;
}

// BytesOf gives a view into the record, while the copy made here can outlive a temporary such as
// the result of PeerRecord.
template <class Record>
Bytes Copy(const Record& record) {
    return {BytesOf(record).begin(), BytesOf(record).end()};
}

// Keeps what goes to the transport's trace while it lives.
class TransportTrace final : public KvrTraceSink {
public:
    // Installing the sink returns the one before it, which the destructor puts back. Objects of
    // this class must therefore end in the reverse order of their creation.
    TransportTrace() : before_(KvrSetTraceSink(this)) {}
    ~TransportTrace() { KvrSetTraceSink(before_); }

    // Members are constructed in the order of their declaration, so this one is ready before the
    // initialiser of before_ makes the object the current sink.
    std::vector<std::string> lines;

private:
    bool TransportTraces() const override { return true; }
    void ToTransport(const std::string& text) override { lines.push_back(text); }
    void ToDebugger(const std::string&) override {}
    bool PageOpen(KvrLevel) const override { return false; }
    void ToPage(KvrLevel, const std::string&) override {}

    KvrTraceSink* const before_;
};

TEST(SecurityRequests, EveryCommandOneByteTooShortGetsNoAnswer) {
    Bytes challenge = ChallengePayload(Enciphered("secret"));
    // Cut to the shortest challenge that is accepted: 482 fixed bytes and 256 of ciphertext, 738
    // in all. With the head of 42 bytes that gives the answer length of 780 below.
    challenge.resize(482 + 256);
    // The answer is usually as long as the request, which is the head of 42 bytes and the payload:
    // 480 + 42 = 522 for KVR_CMD_LOGIN_LIST. KVR_CMD_LOGIN_LOG is the exception, as it returns the
    // head alone.
    const struct {
        KvrCommand command;
        Bytes shortest;
        size_t answerLength;
    } cases[] = {
        {KVR_CMD_STATE, Copy(PeerRecord("PEER", KVR_STATE_RUNNING)), 192},
        {KVR_CMD_KILL, Copy(PeerRecord("PEER", KVR_STATE_RUNNING)), 192},
        {KVR_CMD_LOGIN_LIST, Bytes(480), 522},
        {KVR_CMD_LOGIN_RIGHTS, *codec.KvrLoginPack({}, 3), 332},
        {KVR_CMD_LOGIN_LOG, Bytes(499), 42},
        {KVR_CMD_LOGIN_RIGHTS_SC, *codec.KvrLoginPackSC({.flags = KVR_LF_CERTIFICATE_NAME}, {}, 3), 1424},
        {KVR_CMD_LIST_ALL, Bytes(40), 82},
        {KVR_CMD_LOGIN_LIST_PKI, challenge, 780},
        {KVR_CMD_WINNT_CHECK, *codec.KvrWinNTCheckPack({}), kCheckAnswerLength},
        {KVR_GET_MORE_DATA_CMD, Bytes(272), 314},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        BareService server(WithKey());
        const auto refused = server.Ask(c.command, ByteView(c.shortest).first(c.shortest.size() - 1));
        EXPECT_EQ(refused.length, 0u);
        EXPECT_EQ(refused.code, KVR_ERR_NOT_HANDLED);
        // A refused request must leave no trace behind: no query to the account library and no
        // stop.
        EXPECT_TRUE(server.queries.empty() && !server.killed);
        // The same server then gets the one byte more, which shows that the length alone was the
        // reason for the refusal.
        EXPECT_EQ(server.Ask(c.command, c.shortest).length, c.answerLength);
    }
}

TEST(SecurityRequests, TheHeadIsCheckedFirst) {
    BareService server;
    // The head takes 42 bytes, so this packet is one byte short of having one.
    EXPECT_EQ(server.Process(Bytes(41)).length, 0u);
    EXPECT_EQ(server.Ask(static_cast<KvrCommand>(3), Bytes(1000)).code, KVR_ERR_NOT_HANDLED);

    Bytes packet = KvrMakeRequest(KVR_CMD_LOGIN_LOG, Bytes(499));
    // Without a service there is no answer to send, but the code is still written into the packet.
    EXPECT_EQ(RequestService::Process(nullptr, packet), 0u);
    EXPECT_EQ(ReadRecord<KvrRpcPacket>(packet).returnCode, KVR_ERR_NOT_HANDLED);

    // This changes the version in the head. The version is checked before the missing service
    // matters, so the packet now goes back whole, with the error and the server's own version for
    // the client to read.
    packet[35] = 2;
    EXPECT_EQ(RequestService::Process(nullptr, packet), packet.size());
    EXPECT_EQ(ReadRecord<KvrRpcPacket>(packet).returnCode, KVR_ERR_INVALID_VERSION);
    EXPECT_EQ(+ReadRecord<KvrRpcPacket>(packet).version, QOV_VERSION);
}

TEST(SecurityRequests, AStateIsStoredUnlessItIsForeignNamelessOrOurOwn) {
    // Being unlisted or having another prefix gives an error code, yet the peer is stored all the
    // same. A different group id, an empty name or the server's own name keeps it out. Names match
    // whatever their case, as "listed" and "self" show.
    const struct {
        KvrAddress peer;
        uint32_t code;
        bool stored;
    } cases[] = {
        {PeerRecord("listed", KVR_STATE_BROWSING), 0, true},
        {PeerRecord("STRANGER", KVR_STATE_BROWSING), KVR_ERR_NOT_LISTED, true},
        {PeerRecord("LISTED", KVR_STATE_RUNNING, kOtherPrefix), KVR_ERR_WRONG_PREFIX, true},
        {PeerRecord("LISTED", KVR_STATE_RUNNING, kOtherGroup), KVR_ERR_WRONG_GROUPID, false},
        {PeerRecord("self", KVR_STATE_BROWSING), KVR_ERR_NOT_HANDLED, false},
        {PeerRecord("", KVR_STATE_RUNNING), KVR_ERR_NOT_HANDLED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        BareService server;
        server.table.MarkListed(std::vector<std::string>{"LISTED"});
        const auto outcome = server.Ask(KVR_CMD_STATE, BytesOf(c.peer));
        EXPECT_EQ(outcome.code, c.code);
        // An accepted state is answered with the server's own record. The refused ones have no
        // payload, and the record read from that has an empty name.
        EXPECT_STREQ(ReadRecord<KvrAddress>(outcome.payload).name, c.stored ? "SELF" : "");
        EXPECT_EQ(server.table.KvrCountActive(), c.stored ? 1u : 0u);
        // Storing a running peer raises the list version, while storing one that is browsing
        // leaves it alone.
        EXPECT_EQ(server.table.ListVersion(), c.stored && c.peer.state == KVR_STATE_RUNNING ? 1u : 0u);
        // A peer calling itself "self" and claiming to browse must not change the server's own
        // state.
        EXPECT_EQ(+server.table.Own().state, KVR_STATE_RUNNING);
    }
}

TEST(SecurityRequests, AStateIsAnsweredUnderTheGroupsKeyAsItCame) {
    constexpr KvrGroupId kKey = {.tag = kGroupIdTag, .bytes = {7}};
    BareService server({.group = kKey});
    // The own record now has a group other than the one from the configuration. The peer asks
    // under the configured one and must get that back, not the 9 in the own record.
    server.table.ChangeOwn([](KvrAddress& own) { own.group = {.tag = kGroupIdTag, .bytes = {9}}; });
    const auto outcome = server.Ask(KVR_CMD_STATE, BytesOf(PeerRecord("PEER", KVR_STATE_RUNNING, kKey)));
    EXPECT_TRUE(std::ranges::equal(BytesOf(ReadRecord<KvrAddress>(outcome.payload).group), BytesOf(kKey)));
}

TEST(SecurityRequests, OnlyTheGroupCanStopAServer) {
    BareService server;
    EXPECT_EQ(server.Ask(KVR_CMD_KILL, BytesOf(PeerRecord("BOSS", KVR_STATE_RUNNING, kOtherGroup))).length, 0u);
    EXPECT_FALSE(server.killed);

    Bytes order = Copy(PeerRecord("BOSS", KVR_STATE_RUNNING));
    // What follows the address record in a kill request is the message, and it becomes the text of
    // the stop cause.
    order.insert(order.end(), {'b', 'y', 'e'});
    server.Ask(KVR_CMD_KILL, order);
    EXPECT_TRUE(server.killed);
    EXPECT_EQ(server.table.StopCause().message, "bye");
}

TEST(SecurityRequests, SettingsWithholdOlderListsAndRights) {
    // allowOlderHost is left off as well, which is what withholds the two list commands.
    // refuseRights covers both rights commands, but logging is still answered.
    BareService server({.refuseRights = true});
    EXPECT_EQ(server.Ask(KVR_CMD_LOGIN_LIST, Bytes(480)).length, 0u);
    EXPECT_EQ(server.Ask(KVR_CMD_LIST_ALL, Bytes(40)).length, 0u);
    EXPECT_EQ(server.Ask(KVR_CMD_LOGIN_RIGHTS, *codec.KvrLoginPack({}, 3)).length, 0u);
    EXPECT_EQ(server.Ask(KVR_CMD_LOGIN_RIGHTS_SC, *codec.KvrLoginPackSC({}, {}, 3)).length, 0u);
    EXPECT_EQ(server.Ask(KVR_CMD_LOGIN_LOG, Bytes(499)).length, 42u);
    EXPECT_EQ(server.Ask(KVR_CMD_WINNT_CHECK, *codec.KvrWinNTCheckPack({})).code, KVR_ERR_WINNT_CHECK) << "no host";
}

TEST(SecurityRequests, CredentialsPassOnlyWhenTheHostSaysSo) {
    // A host that writes the verdict it is given, or nothing at all.
    static std::optional<uint32_t> verdict;
    struct Host {
        static uint32_t QOV_CALL Callback(KvrCallbackBlock* block) {
            // With no verdict set the result stays as the server prepared it, and the first case
            // expects that to be a refusal. A host that ignores the command thus lets nobody in.
            if (block->command == KVR_CB_WINNT_CHECK_POST && verdict)
                block->x.check.result = *verdict;
            return 0;
        }
    };
    constexpr uint32_t kLogonFailure = 1326;
    const struct {
        std::optional<uint32_t> verdict;
        // The host's own error code reaches the client unchanged: 1326 in, 1326 out.
        uint32_t code;
    } cases[] = {{std::nullopt, KVR_ERR_WINNT_CHECK}, {0, 0}, {kLogonFailure, kLogonFailure}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        verdict = c.verdict;
        BareService server;
        server.host.Set({.callback = Host::Callback});
        const auto outcome = server.Ask(KVR_CMD_WINNT_CHECK, *codec.KvrWinNTCheckPack({.data = {42}}));
        EXPECT_EQ(outcome.code, c.code);
        // A refusal is as long as an acceptance, so the two cannot be told apart by the size of
        // the answer.
        EXPECT_EQ(outcome.length, kCheckAnswerLength);
        if (c.code == 0) {
            EXPECT_STREQ(ReadRecord<KvrWinNTCheckParam>(outcome.payload).serverName, "SELF");
        }
    }
}

TEST(SecurityRequests, TheListHoldsTheRunningServersAndNeedsAGoodChallenge) {
    BareService server(WithKey());
    server.table.Store(PeerRecord("BROWSING", KVR_STATE_BROWSING), 0);
    server.table.Store(PeerRecord("RUNNING", KVR_STATE_RUNNING), 0);
    const auto ask = [&](ByteView challenge, const KvrGroupId& group) {
        return server.Ask(KVR_CMD_LOGIN_LIST_PKI, ChallengePayload(challenge, group));
    };

    // The server puts itself first, and after it come the peers that are running. BROWSING was
    // stored earlier than RUNNING but is left out.
    const auto list = ReadRecord<KvrLoginList>(ask(Enciphered("x"), {}).payload);
    EXPECT_STREQ(list.servers[0].name, "SELF");
    EXPECT_STREQ(list.servers[1].name, "RUNNING");
    EXPECT_STREQ(list.servers[2].name, "");

    EXPECT_EQ(ask(Enciphered("x"), kOtherGroup).length, 0u);
    EXPECT_EQ(ask(Enciphered("x"), kOtherPrefix).code, KVR_ERR_WRONG_PREFIX);
    // Read as a number, 256 bytes of 0xFF are not below any modulus of that length, so RSA cannot
    // decrypt them.
    const auto damaged = ask(Bytes(256, 0xFF), {});
    EXPECT_EQ(damaged.length, 0u);
    EXPECT_EQ(damaged.code, KVR_ERR_RSA_CRYPTO);
}

TEST(SecurityRequests, TheAccountLibraryGetsCompletedFlagsAndTerminatedTexts) {
    // The lowest byte is worked out anew: 0x340 loses its 0x40 and ends in 04, and a lone name
    // gives 05. The highest byte is filled in when the client left it empty, so 0xF00 with a name
    // becomes 0x03000F05, while 0x77800000 keeps its 0x77.
    const struct {
        KvrLoginParam param;
        uint32_t flags;
    } cases[] = {
        {{.gstName = "a"}, 0x02000005},
        {{.flags = 0x77800000, .gstDomain = "D", .gstName = "a", .gstText2 = "t"}, 0x77800006},
        {{.flags = 0x100, .gstDomain = "D"}, 0x01000104},
        {{.flags = 0x340}, 0x02000304},
        {{.flags = 0xB00}, 0x04000B04},
        {{.flags = 0xF00, .gstName = "a"}, 0x03000F05},
    };
    BareService server;
    for (const auto& c : cases) {
        ASSERT_EQ(server.Ask(KVR_CMD_LOGIN_RIGHTS, *codec.KvrLoginPack(c.param, 3)).code, 0u);
        EXPECT_EQ(+server.queries.back().flags, c.flags);
    }

    KvrLoginParam unterminated = {.hstHostId = "  host "};
    // Fills the field to its last byte, leaving no terminator. The server must put one in the last
    // place, which is why 511 characters arrive.
    std::ranges::fill(unterminated.gstName, 'n');
    // The host id in this request also has blanks on both sides, and they are gone when the query
    // is made.
    server.Ask(KVR_CMD_LOGIN_RIGHTS, *codec.KvrLoginPack(unterminated, 3));
    EXPECT_EQ(server.queries.back().gstName, std::string(511, 'n'));
    EXPECT_STREQ(server.queries.back().hstHostId, "host");
}

TEST(SecurityRequests, TheOlderSmartCardMethodSplitsTheNameAtItsFirstAtSign) {
    BareService server({.useOldSmartCardMethod = true});
    const auto ask = [&](std::string_view name) {
        // The domain sent along is used when the name has no at sign: "bob" gives "SENT/bob". In
        // "bob@a@b" everything after the first one is the domain, so "a@b" replaces SENT.
        const auto block = codec.KvrLoginPackSC({.gstDomain = "SENT", .securIdStep = 1}, AsBytes(name), 3);
        const auto answer = ReadRecord<KvrSmartCardAnswer>(server.Ask(KVR_CMD_LOGIN_RIGHTS_SC, *block).payload);
        return std::string(answer.gstDomain) + "/" + answer.gstName;
    };
    EXPECT_EQ(ask("bob@a@b"), "a@b/bob");
    EXPECT_EQ(ask("bob"), "SENT/bob");
    EXPECT_EQ(server.queries.size(), 2u) << "a stray SecurID step must not replace the query";
}

TEST(SecurityRequests, ACertificatesNameCannotAddLinesToTheTrace) {
    // Each CR or LF turns into one blank. The four after "eve" give four blanks and the one after
    // "corp" gives one, so the forged entry stays inside the line that reports it.
    constexpr std::string_view kForged = "eve\r\n\r\n[KVR:ERR forged KVR]@corp\n";
    const struct {
        bool older;
        const char* line;
    } cases[] = {
        {true,
         "!!! Using old smart card authentication method - name from certificate: "
         "eve    [KVR:ERR forged KVR]@corp \n\r"},
        {false, "!!! Smart card authentication - obtained: account eve    [KVR:ERR forged KVR], domain corp \n\r"},
    };
    for (const auto& c : cases) {
        // Created before the server, so that the sink is in place for everything the server
        // traces.
        TransportTrace trace;
        BareService server({.useOldSmartCardMethod = c.older});
        server.Ask(KVR_CMD_LOGIN_RIGHTS_SC, *codec.KvrLoginPackSC({}, AsBytes(kForged), 3));
        EXPECT_THAT(trace.lines, testing::Contains(c.line));
    }
}

TEST(SecurityRequests, SecurIdHandlesCannotBeCountedAndAbandonedOnesMakeRoom) {
    // An agent that starts every logon and finishes none.
    struct Silent {
        static int32_t QOV_CALL Initialize() { return kAgentSuccess; }
        static int32_t QOV_CALL Shutdown(AgentCallback) { return kAgentSuccess; }
        // The callback is not kept or called, so a logon started here stays pending for good.
        static int32_t QOV_CALL Init(AgentHandle*, uint32_t, AgentCallback) { return kAgentStarted; }
        static int32_t QOV_CALL Close(AgentHandle, AgentCallback) { return kAgentSuccess; }
    };
    const AgentApi agent = {.AceInitialize = Silent::Initialize,
                            .AceShutdown = Silent::Shutdown,
                            .AceInit = Silent::Init,
                            .AceClose = Silent::Close};
    SecurId securId(&agent, {});
    KvrLoginResult result{};
    // The time is given in milliseconds by the test, which lets ten minutes pass at once.
    const auto start = [&](uint32_t now) { return securId.Step({.securIdStep = KVR_STEP_START}, result, now); };
    const auto poll = [&](uint32_t handle, uint32_t now) {
        return securId.Step({.securIdHandle = handle, .securIdStep = KVR_STEP_START | KVR_STEP_REPEAT}, result, now);
    };
    constexpr uint32_t kTenMinutes = 600'000;

    ASSERT_EQ(start(0), 0u);
    const uint32_t first = result.securIdHandle;
    ASSERT_EQ(start(0), 0u);
    const uint32_t second = result.securIdHandle;
    // If handles were handed out in sequence, a client could work out another's from its own.
    EXPECT_NE(second, first + 1);
    // Two logons are already open, so the 98 started here bring the number to 100, and the table
    // is full.
    for (int logons = 2; logons < 100; ++logons)
        ASSERT_EQ(start(0), 0u);

    // One millisecond before the ten minutes are over, no logon is old enough to give up its
    // place.
    EXPECT_EQ(start(kTenMinutes - 1), KVR_ERR_SECURID_FULL);
    // The poll counts as a sign of life. At ten minutes the first logon is therefore one
    // millisecond old and survives, while the second, untouched since 0, has been dropped.
    EXPECT_EQ(poll(first, kTenMinutes - 1), 0u);
    EXPECT_EQ(start(kTenMinutes), 0u);
    EXPECT_EQ(poll(first, kTenMinutes), 0u);
    EXPECT_EQ(poll(second, kTenMinutes), KVR_ERR_SECURID_UNAVAILABLE);
}

// An agent that answers when the test says, and remembers where it was shown the last secret.
struct Recording {
    // Kept from Init, so that the test decides when the agent's answer arrives.
    static inline AgentCallback done = nullptr;
    static inline uint32_t logon = 0;
    static inline int32_t status = 0;
    // This is the caller's own buffer, not a copy, so the test can look later at what has become
    // of it. The text is copied to secret, as it will be gone from there.
    static inline const char* shown = nullptr;
    static inline std::string secret;

    // Three overloads under one name: the type of the AgentApi member that is set picks the one
    // that fits.
    static int32_t QOV_CALL Succeed() { return kAgentSuccess; }
    static int32_t QOV_CALL Succeed(AgentCallback) { return kAgentSuccess; }
    static int32_t QOV_CALL Succeed(AgentHandle, AgentCallback) { return kAgentSuccess; }
    static int32_t QOV_CALL Start(AgentHandle, AgentCallback) { return kAgentStarted; }
    static int32_t QOV_CALL Init(AgentHandle* handle, uint32_t userData, AgentCallback callback) {
        *handle = 1;
        logon = userData;
        done = callback;
        return kAgentStarted;
    }
    static int32_t QOV_CALL Take(AgentHandle, const char* text) {
        shown = text;
        secret = text;
        return kAgentSuccess;
    }
    // Gives back the number that Init received, by which the logon belonging to a callback can be
    // found.
    static int32_t QOV_CALL UserData(AgentHandle, uint32_t* userData) { return *userData = logon, kAgentSuccess; }
    static int32_t QOV_CALL Status(AgentHandle, int32_t* out) { return *out = status, kAgentSuccess; }
};

TEST(SecurityRequests, APasscodeOrPinIsWipedOnceTheAgentHasTakenIt) {
    const AgentApi agent = {.AceInitialize = Recording::Succeed,
                            .AceShutdown = Recording::Succeed,
                            .AceInit = Recording::Init,
                            .AceLock = Recording::Start,
                            .AceCheck = Recording::Start,
                            .AceSendNextPasscode = Recording::Start,
                            .AceSendPin = Recording::Start,
                            .AceCancelPin = Recording::Succeed,
                            .AceClose = Recording::Succeed,
                            .AceGetAuthenticationStatus = Recording::Status,
                            .AceGetUserData = Recording::UserData,
                            .AceSetPasscode = Recording::Take,
                            .AceSetUsername = Recording::Take,
                            .AceSetNextPasscode = Recording::Take,
                            .AceSetPin = Recording::Take};
    SecurId securId(&agent, {});
    KvrLoginResult result{};
    const auto step = [&](uint8_t number, std::string_view passcode) {
        // The handle comes from the previous result, so the later steps continue the logon that
        // the first one started.
        KvrLoginParam param = {.gstName = "alice", .securIdHandle = result.securIdHandle, .securIdStep = number};
        std::ranges::copy(passcode, param.passcode);
        return securId.Step(param, result, 0);
    };
    const auto answer = [](int32_t status) {
        // The status has to be set before the callback runs, since it is read through
        // AceGetAuthenticationStatus. The argument 1 is the handle that Init gave out.
        Recording::status = status;
        Recording::done(1);
    };
    // The length comes from the copied secret, because the buffer itself no longer tells where the
    // text ended. The buffer must still exist, so securId has to outlive this call.
    const auto leftWhereShown = [] { return std::string_view(Recording::shown, Recording::secret.size()); };

    ASSERT_EQ(step(KVR_STEP_START, " 12345678  "), 0u);
    // The first answer completes AceInit, and the user name is handed over. The passcode follows
    // after the second answer, without the blanks that were around it.
    answer(0);
    EXPECT_EQ(Recording::secret, "alice");
    answer(0);
    EXPECT_EQ(Recording::secret, "12345678");
    // Eight zero bytes where the agent was shown eight digits: the buffer itself was wiped, not
    // just released.
    EXPECT_EQ(leftWhereShown(), std::string(8, '\0'));

    // This answers the passcode check and asks for the next code, which the following step
    // delivers. Its 16 characters must arrive uncut and be wiped in full.
    answer(KVR_SECURID_NEXT_CODE);
    ASSERT_EQ(step(KVR_STEP_NEXT_CODE, "1234567890123456"), 0u);
    EXPECT_EQ(Recording::secret, "1234567890123456");
    EXPECT_EQ(leftWhereShown(), std::string(16, '\0'));

    answer(KVR_SECURID_NEW_PIN);
    ASSERT_EQ(step(KVR_STEP_NEW_PIN, "4711"), 0u);
    EXPECT_EQ(Recording::secret, "4711");
    EXPECT_EQ(leftWhereShown(), std::string(4, '\0'));
    // The agent has taken the PIN but not yet answered, so the logon is still pending.
    EXPECT_EQ(+result.securIdStatus, KVR_SECURID_PENDING);
}

}  // namespace
}  // namespace qov::test
