// The login commands, answered by the client's own server and by one behind a tunnel.
#include "securityserver/group.h"

namespace qov::test {
namespace {

// A connection manager. Behind "GOOD" is the real server, behind any other name whatever `others` makes of it.
struct Manager {
    using Responder = std::function<bool(std::span<uint8_t> packet)>;

    static uint32_t QOV_CALL Callback(KvrCallbackBlock* block);
    bool Serve(std::span<uint8_t> packet) const { return server->Process(packet), true; }

    Server* server = nullptr;
    std::string list = "GOOD";
    bool listFails = false;
    std::map<std::string, Responder> others;
    std::string openTo;
    std::vector<std::string> sent;  // "NAME command"
} manager;

uint32_t QOV_CALL Manager::Callback(KvrCallbackBlock* block) {
    auto& x = block->x;
    switch (block->command) {
    case KVR_CB_GET_LIST:
        CopyTextCut({x.getList.list, KVR_SERVER_LIST_SIZE}, manager.list);
        CopyTextCut({x.getList.text, KVR_CM_TEXT_SIZE}, "relay");
        return !manager.listFails;
    case KVR_CB_TUNNEL_OPEN:
        EXPECT_EQ(std::exchange(manager.openTo, +x.open.server), "");
        EXPECT_STREQ(x.open.text, "relay");
        EXPECT_EQ(+x.open.timeout, 50'000u);
        return x.open.tunnel = 5;
    case KVR_CB_TUNNEL_CLOSE: manager.openTo.clear(); return 1;
    default:
        const std::span answer(x.transact.packet + x.transact.length, x.transact.length);
        std::copy_n(x.transact.packet, answer.size(), answer.begin());
        manager.sent.push_back(Format("%s %d", manager.openTo.c_str(), ReadRecord<KvrRpcPacket>(answer).command));
        if (manager.openTo == "GOOD")
            return manager.Serve(answer);
        return manager.others.contains(manager.openTo) && manager.others[manager.openTo](answer);
    }
}

class Logins : public Group {
protected:
    void Start(bool local) {
        manager = {.server = &server};
        server.Host().Set({.callback = HostLog::Callback});
        ASSERT_EQ(server.KvrServerStart(MakeSetup("ALPHA")), 0u);
        ASSERT_TRUE(Reaches(server, KVR_STATE_RUNNING));
        client.emplace(local ? server : noServer);
        user.emplace(&*client, KVR_MODE_TUNNEL);
    }

    HostLog host;
    Server server, noServer;
    std::optional<Client> client;
    std::optional<User> user;
};

class SecurityLogin : public Logins, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Begin(); }

    void Begin() {
        user.reset();
        server.KvrServerStop();
        Start(Local());
        ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    }

    bool Local() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Way, SecurityLogin, testing::Bool(),
                         [](auto& info) { return info.param ? "Local" : "Tunnel"; });

TEST_P(SecurityLogin, OnlyTheRightPasswordGetsRights) {
    EXPECT_EQ(+user->request.x.init.flags, KVR_FLAG_LOGGING | KVR_FLAG_LOGGED_ON);
    ASSERT_EQ(user->Login("Alice"), 0u);
    EXPECT_EQ(+user->Result().rights[0], 7u);
    const KvrMoreData& text = user->request.x.rights.extension;
    EXPECT_EQ(AsText({text.piece, text.pieceLength}), std::string_view("\5\0\0\0hello\0\0\0\0", 13));
    EXPECT_EQ(+text.more, 0);

    for (const auto& [name, password] : {std::pair{"alice", "wrong"}, {"alice", ""}, {"carol", ""}, {"", kPassword}}) {
        EXPECT_EQ(user->Login(name, password), KVR_ERR_DB_LOGON);
        EXPECT_EQ(+user->Result().rights[0], 0u);
        EXPECT_EQ(+user->Result().extendedError, ERROR_LOGON_FAILURE);
    }
    EXPECT_EQ(manager.sent.empty(), Local());
}

TEST_P(SecurityLogin, ALongAnswerComesInPieces) {
    const std::string text = std::string(300, 'a') + std::string(192, 'b');
    SetInDatabase("account alice", "text", text.c_str());
    Begin();
    ASSERT_EQ(user->Login(), 0u);
    const KvrMoreData first = user->request.x.rights.extension;
    EXPECT_EQ(+first.more, 1);
    ASSERT_EQ(+first.totalLength, 500u);

    std::string whole(AsText({first.piece, first.pieceLength}));
    KvrMoreDataArea& area = user->request.x.moreData = {.more = 1, .position = 200};
    std::ranges::copy(first.ticket, area.ticket);
    for (int piece = 0; piece < 2; ++piece, area.position = area.answer.position) {
        ASSERT_EQ(user->Call(KVR_LOGIN_GET_MORE_DATA), 0u);
        whole += AsText({area.answer.piece, area.answer.pieceLength});
    }
    EXPECT_EQ(whole.substr(4), text + std::string(4, '\0'));

    area = {.more = 1};
    EXPECT_EQ(user->Call(KVR_LOGIN_GET_MORE_DATA), 0u);
    EXPECT_EQ(+area.answer.pieceLength, 0u) << "an unknown ticket";
}

TEST_P(SecurityLogin, ASmartCardNamesItsOwner) {
    auto certificate = CarolsCertificate();
    const KvrLoginParamSC& card = user->request.x.smartCard;
    ASSERT_EQ(user->LoginByCard(certificate), 0u);
    EXPECT_EQ(+card.result.rights[0], 9u);
    EXPECT_STREQ(card.param.gstName, "carol");
    EXPECT_STREQ(card.param.gstDomain, Local() ? "corp" : "corp.example");

    user->LoginByCard(certificate, KVR_LF_CERTIFICATE_NAME);
    EXPECT_STREQ(card.param.gstName, "c.smith@corp.example");

    certificate[2] = 0xFF;  // claims to be far longer than it is
    EXPECT_EQ(user->LoginByCard(certificate), KVR_ERR_SMARTCARD_UPN);
    EXPECT_EQ(+card.checkError, ERROR_LOGON_FAILURE);
}

TEST_P(SecurityLogin, TheSmartCardFlagIsNoSubstituteForACertificate) {
    user->request.x.rights = {.param = {.flags = KVR_LF_SMARTCARD, .gstName = "carol"}};
    EXPECT_EQ(user->Call(KVR_LOGIN_RIGHTS), KVR_ERR_DB_LOGON);

    // An application that falls back from a refused card to a password may well use the same block.
    ASSERT_EQ(user->LoginByCard(AsBytes("forged")), KVR_ERR_SMARTCARD_UPN);
    CopyTextCut(user->request.x.rights.param.gstName, "carol");
    EXPECT_EQ(user->Call(KVR_LOGIN_RIGHTS), KVR_ERR_DB_LOGON);
}

TEST_P(SecurityLogin, ALogRecordIsStampedByAServerThatLogs) {
    user->request.x.log = {.kind = 3, .text = "two\nlines"};
    ASSERT_EQ(user->Call(KVR_LOGIN_LOG), 0u);
    std::string line = folder.Read("log.txt").value();
    std::replace_if(line.begin(), line.begin() + 14, ::isdigit, '#');
    EXPECT_EQ(line, "######## ##:## 3 two lines\r\n");

    SetInDatabase("group", "log", nullptr);
    Begin();
    EXPECT_EQ(user->Call(KVR_LOGIN_LOG), KVR_ERR_INVALID_STATE);
}

TEST_P(SecurityLogin, SecurIdAcceptsOnlyAFinishedCheck) {
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_START, " good "), 0u);
    EXPECT_EQ(+user->Result().securIdHandle, 0u);
    EXPECT_EQ(+user->Result().rights[0], Local() ? 7u : 0u);
    user->request.x.rights.param.flags = 0;
    EXPECT_EQ(user->Call(KVR_LOGIN_RIGHTS), 0u) << "the same block, without the flag, gets the rights";
    EXPECT_EQ(+user->Result().rights[0], 7u);

    for (const char* passcode : {"bad", "broken", "overflow"})
        EXPECT_EQ(user->SecurId(KVR_LF_SECURID_START, passcode), KVR_ERR_SECURID_DENIED) << passcode;
    user->SecurId(KVR_LF_SECURID_START, "next", std::string(40, 'x'));
    EXPECT_EQ(+user->Result().securIdStatus, KVR_SECURID_NEXT_CODE) << "the agent knows the first 32 characters";
}

TEST_P(SecurityLogin, SecurIdAsksForTheNextCode) {
    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "next"), KVR_ERR_SECURID_NEXT_CODE);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEXT_CODE, "after"), 0u);

    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "next"), KVR_ERR_SECURID_NEXT_CODE);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEXT_CODE, "wrong"), KVR_ERR_SECURID_BAD_CODE);
    manager.sent.clear();
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEXT_CODE, "after"), KVR_ERR_SECURID_UNAVAILABLE);
    EXPECT_TRUE(manager.sent.empty());
}

TEST_P(SecurityLogin, ASecurIdLogonCannotBeFinishedUnderAnotherName) {
    const std::string intruder(32, 'x');
    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "next", intruder), KVR_ERR_SECURID_NEXT_CODE);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEXT_CODE, "after", "alice"), KVR_ERR_SECURID_UNAVAILABLE);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_PASSCODE, "good", "alice"), KVR_ERR_SECURID_UNAVAILABLE);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEXT_CODE, "after", intruder), Local() ? KVR_ERR_DB_LOGON : 0);
}

TEST_P(SecurityLogin, SecurIdSetsOrCancelsANewPin) {
    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "newpin"), KVR_ERR_SECURID_NEW_PIN);
    const KvrLoginResult& r = user->Result();
    EXPECT_EQ(Format("%d-%d %d %d %s", r.minPinLength, r.maxPinLength, r.alphanumeric, r.userSelectable, r.systemPin),
              "4-8 1 2 4711");
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEW_PIN, "12"), KVR_ERR_SECURID_PIN_REFUSED);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEW_PIN, "1234"), KVR_ERR_SECURID_BAD_CODE);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_PASSCODE, "good"), 0u);

    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "newpin"), KVR_ERR_SECURID_NEW_PIN);
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_CANCEL_PIN, ""), KVR_ERR_SECURID_CANCELLED);
    EXPECT_EQ(+r.securIdHandle, 0u);
}

using SecurityTunnel = Logins;
using Sent = std::vector<std::string>;

TEST_F(SecurityTunnel, SecurIdStepsOutOfTurnAuthenticateNobody) {
    Start(true);
    const auto step = [&](uint8_t step, uint32_t handle) {
        user->request.x.rights = {
            .param = {.gstName = "alice", .passcode = "stall", .securIdHandle = handle, .securIdStep = step}};
        const uint32_t code = user->Call(KVR_LOGIN_LOCAL_RIGHTS);
        EXPECT_EQ(+user->Result().securIdStatus, code == 0 ? KVR_SECURID_PENDING : KVR_SECURID_UNAVAILABLE);
        return code;
    };
    EXPECT_EQ(step(KVR_STEP_START | KVR_STEP_REPEAT, 0), KVR_ERR_SECURID_UNAVAILABLE);

    ASSERT_EQ(step(KVR_STEP_START, 0), 0u);
    const uint32_t handle = user->Result().securIdHandle;
    for (const uint8_t wrong : {2, 3, 4, 6, 0x80, 0x86})
        EXPECT_EQ(step(wrong, handle), KVR_ERR_SECURID_UNAVAILABLE) << +wrong;
    EXPECT_EQ(step(KVR_STEP_START | KVR_STEP_REPEAT, handle), 0u);

    for (int logons = 1; logons < 100; ++logons)
        ASSERT_EQ(step(KVR_STEP_START, 0), 0u);
    EXPECT_EQ(step(KVR_STEP_START, 0), KVR_ERR_SECURID_FULL);

    user.reset();
    server.KvrServerStop();
    Start(true);
    EXPECT_EQ(step(KVR_STEP_START | KVR_STEP_REPEAT, handle), KVR_ERR_SECURID_UNAVAILABLE);
}

TEST_F(SecurityTunnel, AnUnfinishedSecurIdLogonLeavesNoStepThatReadsAsSuccess) {
    Start(true);
    ASSERT_EQ(user->Begin(), 0u);
    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "next"), KVR_ERR_SECURID_NEXT_CODE);
    user->request.x.rights.param.flags = 0;
    CopyTextCut(user->request.x.rights.param.gstText1, "wrong");
    EXPECT_EQ(user->Call(KVR_LOGIN_LOCAL_RIGHTS), KVR_ERR_DB_LOGON);
}

TEST_F(SecurityTunnel, ASecurIdLogonStaysWithItsServerWhenTheListChanges) {
    Start(false);
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    auto joins =
        KvrMakeRequest(KVR_CMD_STATE, BytesOf(PeerRecord("BETA", KVR_STATE_RUNNING, user->request.x.init.group)));
    ASSERT_EQ(user->Login(), 0u);
    ASSERT_NE(server.Process(joins), 0u);
    ASSERT_EQ(user->SecurId(KVR_LF_SECURID_START, "next"), KVR_ERR_SECURID_NEXT_CODE);

    manager.list = "ELSEWHERE";
    EXPECT_EQ(user->SecurId(KVR_LF_SECURID_NEXT_CODE, "after"), 0u);
    EXPECT_EQ(user->Login(), KVR_ERR_NO_ANSWER) << "now the list is fetched";
}

TEST_F(SecurityTunnel, AServerThatPassedUnderAnotherKeyIsForgotten) {
    Start(false);
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    user->request.x.init = {};
    CopyTextCut(user->request.x.init.publicKey, MakeKeyPair().publicKey);
    manager.listFails = true;
    ASSERT_EQ(user->Call(KVR_LOGIN_INIT), KVR_ERR_NO_ANSWER);

    user->request.x.check = {.data = {42}, .serverName = "ALPHA"};
    EXPECT_EQ(user->Call(KVR_LOGIN_WINNT_CHECK), KVR_ERR_WINNT_NO_ANSWER);
}

TEST_F(SecurityTunnel, AnAnswerCannotMakeTheApplicationReadBeyondAField) {
    Start(false);
    manager.list = "DAMAGED";
    manager.others["DAMAGED"] = [](std::span<uint8_t> packet) {
        manager.Serve(packet);
        if (ReadRecord<KvrRpcPacket>(packet).command != KVR_CMD_LOGIN_LIST_PKI)
            std::ranges::fill(packet.subspan(sizeof(KvrRpcPacket)), 0x7F);
        return true;
    };
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    user->Login();
    EXPECT_LE(+user->request.x.rights.extension.pieceLength, KVR_PIECE_SIZE);
    EXPECT_EQ(std::end(user->Result().systemPin)[-1], '\0');
    user->Call(KVR_LOGIN_GET_MORE_DATA);
    EXPECT_LE(+user->request.x.moreData.answer.pieceLength, KVR_PIECE_SIZE);
}

TEST_F(SecurityTunnel, NoWrongAnswerToTheChallengeEarnsACredential) {
    Start(false);
    // Even the group's own key proves nothing unless it gives back all of the challenge.
    const auto answerWithFirst = [](size_t count) {
        return [count](std::span<uint8_t> packet) {
            RsaKey key;
            std::vector<uint8_t> plain, proof;
            EXPECT_EQ(key.SetPrivateKeyFromBuffer(GroupKeys().privateKey, "Qbzt"), kRsaOk);
            EXPECT_EQ(key.PrivateDecrypt(packet.subspan(524, 256), plain), kRsaOk);
            EXPECT_EQ(key.PrivateEncrypt(ByteView(plain).first(count), proof), kRsaOk);
            manager.Serve(packet);
            std::ranges::copy(proof, packet.begin() + 524);
            return true;
        };
    };
    manager.others = {
        {"ECHO", [](auto) { return true; }},
        {"EMPTY", answerWithFirst(0)},
        {"SHORT", answerWithFirst(127)},
        {"LONG", [](auto packet) { return manager.Serve(packet) && (packet[523] = 0xFF); }},
    };
    manager.list = "SILENT;ECHO;EMPTY;SHORT;LONG;";
    EXPECT_EQ(user->Begin(Manager::Callback), KVR_ERR_NO_ANSWER);
    user->request.x.check = {.serverName = "LONG"};
    manager.sent.clear();
    EXPECT_EQ(user->Call(KVR_LOGIN_WINNT_CHECK), KVR_ERR_WINNT_NO_ANSWER);

    manager.list += "GOOD";
    EXPECT_EQ(user->Login(), 0u);
    EXPECT_EQ(manager.sent, (Sent{"SILENT 21", "ECHO 21", "EMPTY 21", "SHORT 21", "LONG 21", "GOOD 21", "GOOD 17"}));
    user.reset();
    EXPECT_EQ(manager.openTo, "");
}

TEST_F(SecurityTunnel, TheNextServerIsValidatedWhenTheCurrentOneFails) {
    SetInProfile("KVR", "LoginRetryCount", "0");
    Start(false);
    const auto onlyTheChallenge = [](Manager::Responder otherwise) {
        return [otherwise](std::span<uint8_t> packet) {
            const bool challenge = ReadRecord<KvrRpcPacket>(packet).command == KVR_CMD_LOGIN_LIST_PKI;
            return challenge ? manager.Serve(packet) : otherwise(packet);
        };
    };
    manager.others = {
        {"DECLINES", onlyTheChallenge([](auto packet) { return RequestService::Process(nullptr, packet) == 0; })},
        {"BLANK", onlyTheChallenge([](auto packet) { return std::ranges::fill(packet, 0), true; })},
    };
    manager.list = "DECLINES;BLANK;GOOD";
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    EXPECT_EQ(user->Login(), 0u);
    EXPECT_EQ(manager.sent, (Sent{"DECLINES 21", "DECLINES 17", "BLANK 21", "BLANK 17", "GOOD 21", "GOOD 17"}));

    server.KvrServerStop();
    EXPECT_EQ(user->Login(), KVR_ERR_NO_ANSWER);

    manager.list = "1;2;3;4;5;6;7;8;9;10;11;12;13";
    EXPECT_EQ(user->Login(), KVR_ERR_NO_ANSWER);
    EXPECT_EQ(manager.sent.back(), "12 21");
}

TEST_F(SecurityTunnel, AChangedServerListIsFetchedBeforeTheNextRequest) {
    Start(false);
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    const KvrGroupId group = user->request.x.init.group;
    ASSERT_EQ(user->Login(), 0u);

    auto joins = KvrMakeRequest(KVR_CMD_STATE, BytesOf(PeerRecord("BETA", KVR_STATE_RUNNING, group)));
    ASSERT_NE(server.Process(joins), 0u);
    manager.sent.clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(user->Login(), 0u);
    EXPECT_EQ(manager.sent, (Sent{"GOOD 17", "GOOD 21", "GOOD 17", "GOOD 17"}));
}

TEST_F(SecurityTunnel, OnlyTheGroupsOwnWordTakesAServerOutOfUse) {
    Start(false);
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    const KvrGroupId group = user->request.x.init.group;
    for (const KvrGroupId& sender : {KvrGroupId{}, group}) {
        EXPECT_EQ(user->Login(), 0u);
        client->KvrLoginWatchState(
            KvrMakeRequest(KVR_CMD_STATE, BytesOf(PeerRecord("ALPHA", KVR_STATE_NOT_RUNNING, sender))));
    }
    EXPECT_EQ(user->Login(), KVR_ERR_NO_ANSWER);
}

TEST_F(SecurityTunnel, ACredentialCheckChangesTheBlockOnlyOnSuccess) {
    Start(false);
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    KvrWinNTCheckParam& check = user->request.x.check = {.anyServer = 1, .data = {42}};
    ASSERT_EQ(user->Call(KVR_LOGIN_WINNT_CHECK), 0u);
    EXPECT_STREQ(check.serverName, "ALPHA");
    check.anyServer = 0;
    ASSERT_EQ(user->Call(KVR_LOGIN_WINNT_CHECK), 0u);
    EXPECT_EQ(check.data[1], 2);

    check.data[0] = 41;
    const KvrWinNTCheckParam before = check;
    EXPECT_EQ(user->Call(KVR_LOGIN_WINNT_CHECK), ERROR_LOGON_FAILURE);
    EXPECT_TRUE(std::ranges::equal(BytesOf(check), BytesOf(before)));
}

TEST_F(SecurityTunnel, SettingsChangeThePassPhraseTheKeyingBlockAndWhatIsSent) {
    RsaKey key;
    std::string pem;
    ASSERT_EQ(key.SetPrivateKeyFromBuffer(GroupKeys().privateKey, "Qbzt"), kRsaOk);
    ASSERT_EQ(key.RSACryptoPrivateKeyPem(pem, "our own"), kRsaOk);
    folder.Write("private.pem", pem);
    SetInProfile("KVR", "PassPhrase", "our own");
    SetInProfile("KVR", "KeyingBlock", std::string(140, 'F'));
    SetInProfile("KVR", "ForceHalvoLogin", "1");
    Start(false);

    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    EXPECT_TRUE(user->request.x.init.flags & KVR_FLAG_FORCE_HALVO_LOGIN);
    user->request.x.rights = {.param = {.gstName = "alice", .gstText1 = "correct horse", .hstCompName = "PC"}};
    EXPECT_EQ(user->Call(KVR_LOGIN_RIGHTS), 0u);
    EXPECT_STREQ(user->request.x.rights.param.hstCompName, "");

    SetInProfile("KVR", "KeyingBlock", "");
    ASSERT_EQ(user->Begin(Manager::Callback), 0u);
    EXPECT_NE(user->Login(), 0u);
}

}  // namespace
}  // namespace qov::test
