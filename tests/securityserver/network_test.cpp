// Servers in processes of their own, and this one as their client.
#include <shlobj.h>

#include <list>

#include "securityserver/group.h"
#include "securityserver/protocol/group_id.h"
#include "support/wait.h"

namespace qov::test {
namespace {

class SecurityNetwork : public Group {
protected:
    // Each server is checked to have reported its own name before its address becomes a peer of
    // this process. The check is an EXPECT because ASSERT needs a function that returns void, so a
    // failed start is reported and the test goes on.
    ServerProcess& Start(const std::string& name) {
        ServerProcess& server = servers.emplace_back(name, Database());
        EXPECT_TRUE(server.Reports(name)) << server.Output();
        AddPeer(server.address);
        return server;
    }

    // A list keeps its elements in place, so the references that Start returns stay valid when
    // later servers are added.
    std::list<ServerProcess> servers;
    User user;
};

TEST_F(SecurityNetwork, AClientFailsOverWhenAServerIsKilled) {
    SetInProfile("KVR", "Pulse", "1");
    SetInProfile("KVR", "MaxTimeout", "3");
    SetInProfile("KVR", "LoginUseTRV", "0");
    SetInDatabase("account alice", "rights", "1");
    ServerProcess& alpha = Start("ALPHA");
    // The value changes between the two starts, so the rights in a login's result tell which
    // server gave them: 1 from ALPHA, 2 from BETA.
    SetInDatabase("account alice", "rights", "2");
    ServerProcess& beta = Start("BETA");
    // Both must know of each other before the login, or the server count of 2 expected below would
    // depend on timing.
    ASSERT_TRUE(alpha.Reports("BETA") && beta.Reports("ALPHA"));

    ASSERT_EQ(user.Begin(), 0u);
    ASSERT_EQ(user.Login(), 0u);
    EXPECT_EQ(+user.Result().serverCount, 2);
    const bool usedAlpha = user.Result().rights[0] == 1;

    (usedAlpha ? alpha : beta).Kill();
    ASSERT_EQ(user.Login(), 0u);
    // If ALPHA gave 1 and was killed, the second login must bring 2 from BETA, and the other way
    // round. The session goes on without a new Begin.
    EXPECT_EQ(+user.Result().rights[0], usedAlpha ? 2u : 1u);
    EXPECT_EQ(+user.Result().serverCount, 1);
    EXPECT_TRUE((usedAlpha ? beta : alpha).Reports(usedAlpha ? "ALPHA" : "BETA", "Error : Connection lost."));

    (usedAlpha ? beta : alpha).Kill();
    EXPECT_EQ(user.Login(), KVR_ERR_NO_ANSWER);
}

TEST_F(SecurityNetwork, AServerIsFoundAgainByName) {
    // Begin fails while no server is up, but it leaves the group id in the request, and the name
    // search below needs that id.
    EXPECT_EQ(user.Begin(), KVR_ERR_NO_ANSWER);
    const KvrGroupId group = user.request.x.init.group;
    for (const char* name : {"ALPHA", "BETA"}) {
        ServerProcess& server = Start(name);
        ASSERT_TRUE(WaitUntil([&] { return !KvrFindName(group, 1, {900, 0}).empty(); }));
        EXPECT_EQ(user.Login(), 0u);
        EXPECT_EQ(user.LoginByCard(CarolsCertificate()), 0u);

        user.request.x.check = {.data = {42}};
        CopyTextCut(user.request.x.check.serverName, name);
        EXPECT_EQ(user.Call(KVR_LOGIN_WINNT_CHECK), KVR_ERR_WINNT_CHECK) << "qovhost accepts no credentials";
        // The same check under a name that no server here has must end as unanswered, which tells
        // it from the refusal above.
        CopyTextCut(user.request.x.check.serverName, "OTHER");
        EXPECT_EQ(user.Call(KVR_LOGIN_WINNT_CHECK), KVR_ERR_WINNT_NO_ANSWER);
        // ALPHA is gone before BETA starts, so the second round passes only if the same session
        // finds a server under a different name.
        server.Kill();
    }
}

TEST_F(SecurityNetwork, AServerThatTheListsDisagreeOnStops) {
    Start("ALPHA");
    for (const auto& [name, listed] : {std::pair{"GAMMA", "ALPHA,GAMMA"}, {"BETA", "BETA"}}) {
        // ALPHA has already started when the list changes, so the newcomer reads a list that ALPHA
        // did not. Both newcomers are on their own lists, so it is not a missing own name that
        // stops them.
        SetInDatabase("group", "servers", listed);
        ServerProcess newcomer(name, Database());
        EXPECT_TRUE(newcomer.Reports(name, "Error : Security Server list mismatch."));
        EXPECT_EQ(newcomer.Wait(), 1u);
    }
    ASSERT_EQ(user.Begin(), 0u);
    EXPECT_EQ(user.Login(), 0u);
}

TEST_F(SecurityNetwork, TheAgentIsFoundInItsSharedFolderOrSecurIdIsUnavailable) {
    char common[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, 0, common), S_OK);
    const std::string installed = std::string(common) + R"(\RSA Shared\ACECLNT.DLL)";
    const std::string agent = ReadWholeFile(BuildPath(R"(tests\ACECLNT.DLL)")).value();
    std::string incomplete = agent;
    // The new name has the same 14 characters as the old, so nothing else in the library moves.
    // The file still loads as a DLL, but a lookup of AceSetUserData finds nothing.
    incomplete.replace(incomplete.find("AceSetUserData"), 14, "AceSetUserDatb");

    for (const auto& [library, expected] : {std::pair{incomplete, +KVR_ERR_SECURID_UNAVAILABLE}, {agent, 0}}) {
        WriteWholeFile(installed, library);
        ServerProcess& server = Start("ALPHA");
        ASSERT_EQ(user.Begin(), 0u);
        EXPECT_EQ(user.SecurId(KVR_LF_SECURID_START, "good"), static_cast<uint32_t>(expected));
        server.Kill();
        // Windows refuses to delete a DLL while a process has it loaded, so the deletion is tried
        // again until the killed server has let go of it.
        ASSERT_TRUE(WaitUntil([&] { return DeleteFileA(installed.c_str()); }));
    }
}

TEST_F(SecurityNetwork, AMissingOrIncompleteAccountLibraryStopsTheServer) {
    const std::string program = InstallHost();
    for (int round = 0; round < 2; ++round) {
        ServerProcess server("ALPHA", Database(), program);
        EXPECT_TRUE(server.Reports("ALPHA", "Error : Error loading Database dll."));
        EXPECT_EQ(server.Wait(), 1u);
        // The first round runs before this write. The second then finds a DLL of that name that is
        // really the SecurID agent of the tests, and must fail with the same message.
        folder.Write("AMLIB.DLL", ReadWholeFile(BuildPath(R"(tests\ACECLNT.DLL)")).value());
    }
}

// This process plays a server that has the group's id and name but not its key.
using SecurityImpostor = SecurityNetwork;
std::atomic<int> challenges, otherRequests;

// State requests stay unanswered. Anything else is counted and gets a list naming ALPHA, with
// nothing in it that was worked out from the challenge.
size_t Impersonate(std::span<uint8_t> packet) {
    const uint16_t command = ReadRecord<KvrRpcPacket>(packet).command;
    if (command == KVR_CMD_STATE)
        return 0;
    ++(command == KVR_CMD_LOGIN_LIST_PKI ? challenges : otherRequests);
    WriteRecord(packet.subspan(sizeof(KvrRpcPacket)), KvrLoginListRecord{.name = "ALPHA", .protocolLevel = 3});
    return packet.size();
}

TEST_F(SecurityImpostor, NeverSeesACredentialAndHidesNoRealServer) {
    AddPeer(ListenAsPeer(Impersonate));
    ASSERT_TRUE(KvrAddName(KvrGroupIdOfKey(GroupKeys().publicKey, 0).value()));

    const std::string login = "login \"" + folder / "public.pem" + "\" alice";
    const Outcome alone = RunQovHost(login, kPassword);
    EXPECT_EQ(alone.exitCode, 1u);
    EXPECT_NE(alone.output.find("no security server"), std::string::npos) << alone.output;
    // Without this, the refusal above could simply mean that the impostor had not been reached.
    EXPECT_GT(challenges, 0);

    ServerProcess& real = Start("ALPHA");
    EXPECT_EQ(RunQovHost(login, kPassword).output, "accepted: rights 0x7\n");

    // Nor when the real server goes away in the middle of a session.
    Server none;
    Client client(none);
    User patient(&client);
    ASSERT_EQ(patient.Begin(), 0u);
    real.Kill();
    EXPECT_EQ(patient.Login(), KVR_ERR_NO_ANSWER);
    // The count covers the whole test, so neither the two runs of the host nor the interrupted
    // session sent the impostor more than state requests and challenges.
    EXPECT_EQ(otherRequests, 0);
}

// This process answers state broadcasts as a paired machine that is no server of the group.
using SecurityStranger = Group;
struct StateAnswer {
    KvrAddress address;
    uint32_t code;
};
std::atomic<const StateAnswer*> stateAnswer;

// The request is turned into its own answer: the return code and the address are overwritten in
// place, and the length stays the same.
size_t AnswerState(std::span<uint8_t> packet) {
    auto head = ReadRecord<KvrRpcPacket>(packet);
    if (head.command != KVR_CMD_STATE)
        return 0;
    head.returnCode = stateAnswer.load()->code;
    WriteHead(packet, head);
    WriteRecord(packet.subspan(sizeof head), stateAnswer.load()->address);
    return packet.size();
}

TEST_F(SecurityStranger, CanNeitherStopABrowsingServerNorJoinItsList) {
    AddPeer(ListenAsPeer(AnswerState));
    const KvrGroupId key = KvrGroupIdOfKey(GroupKeys().publicKey, 0).value();
    const KvrGroupId id = KvrMakeGroupId(kGroupIdDigits, 0), noId = KvrMakeGroupId("", 0);
    const KvrGroupId other = KvrMakeGroupId(std::string(32, 'F'), 0);
    const struct {
        const char* id;  // of the group in the database
        StateAnswer answer;
        // Empty means that the name must not be in the table at all. BETA is expected there even
        // when its answer is refused, but then in the unknown state.
        std::optional<uint16_t> listed;  // the state in which the table then has the answer's name
    } cases[] = {
        {kGroupIdDigits, {PeerRecord("MALLORY", KVR_STATE_RUNNING, other), 0}, std::nullopt},
        {kGroupIdDigits, {PeerRecord("BETA", KVR_STATE_RUNNING, other), KVR_ERR_NOT_LISTED}, KVR_STATE_UNKNOWN},
        {kGroupIdDigits, {PeerRecord("BETA", KVR_STATE_RUNNING, other), 0}, KVR_STATE_UNKNOWN},
        {"", {PeerRecord("BETA", KVR_STATE_RUNNING, noId), 0}, KVR_STATE_UNKNOWN},
        {"", {PeerRecord("BETA", KVR_STATE_RUNNING, key), 0}, KVR_STATE_RUNNING},
        {kGroupIdDigits, {PeerRecord("BETA", KVR_STATE_RUNNING, id), 0}, KVR_STATE_RUNNING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        SetInDatabase("group", "id", c.id);
        // This must come before the server starts, since AnswerState follows the pointer as soon
        // as a state request arrives.
        stateAnswer = &c.answer;
        Server server;
        ASSERT_EQ(server.KvrServerStart(MakeSetup("ALPHA")), 0u);
        // The wait also ends on a state above running, so a server that was stopped fails the
        // exact comparison below instead of using up the time.
        ASSERT_TRUE(WaitUntil([&] { return server.Table().Own().state >= KVR_STATE_RUNNING; }));
        EXPECT_EQ(+server.Table().Own().state, KVR_STATE_RUNNING);

        std::optional<uint16_t> listed;
        for (const KvrServerEntry& entry : server.Table().NamedEntries()) {
            if (std::string_view(entry.address.name) == c.answer.address.name)
                listed = entry.address.state;
        }
        EXPECT_EQ(listed, c.listed);
    }
}

}  // namespace
}  // namespace qov::test
