// A server's life, through the exports.
#include <future>

#include "securityserver/group.h"
#include "support/wait.h"

namespace qov::test {
namespace {

using SecurityServer = HostedGroup;

// The same log request tells whether a server is there: Process gives 0 while none runs and 42
// once one does. UninitKVRData is called both while the server runs, when requests must still be
// answered, and after the stop.
TEST_F(SecurityServer, StartsOnceStopsAndStartsAgain) {
    const auto logRequest = KvrMakeRequest(KVR_CMD_LOGIN_LOG, BytesOf(KvrLogRecord{}));
    EXPECT_EQ(Run(KVR_SERVER_STOP), 0u);
    for (size_t round = 1; round <= 2; ++round) {
        EXPECT_EQ(Process(logRequest), 0);
        ASSERT_TRUE(Start());
        EXPECT_EQ(Run(KVR_SERVER_START, "beta"), KVR_ERR_INVALID_STATE);
        UninitKVRData();
        EXPECT_EQ(Process(logRequest), 42);

        EXPECT_EQ(Run(KVR_SERVER_STOP), 0u);
        EXPECT_EQ(host.Status("ALPHA"), "Security Server not running.");
        EXPECT_EQ(host.Count(KVR_CB_WINNT_CHECK_POST), round);
        EXPECT_EQ(GetModuleHandleA("AMLIB.DLL"), nullptr);
        UninitKVRData();
    }
}

TEST_F(SecurityServer, AFailedStartIsReportedAndMustBeStopped) {
    const struct {
        const char *section, *key, *value;
        uint32_t error;
    } faults[] = {
        // each adds to those before it
        {"group", "servers", "BETA", KVR_ERR_DB_SERVER_UNDEFINED},
        {"account alice", "key", "1234", KVR_ERR_DB_TABLE},
        {"group", "public_key", "missing.pem", KVR_ERR_DB_NO_PUBLIC_KEY},
        {"group", "servers", "", KVR_ERR_DB_NO_SERVERS},
    };
    // The faults pile up, so each later row must be noticed ahead of those still in place: in the
    // second round servers is still BETA, yet the broken key is what gets reported. Reordering the
    // rows changes the errors to expect.
    for (const auto& fault : faults) {
        SetInDatabase(fault.section, fault.key, fault.value);
        ASSERT_EQ(Run(KVR_SERVER_START), 0u);
        EXPECT_TRUE(WaitUntil([&] { return host.Error() == fault.error; })) << fault.key;
        EXPECT_EQ(Run(KVR_SERVER_START), KVR_ERR_INVALID_STATE);
        EXPECT_EQ(User().Call(KVR_LOGIN_LOCAL_CHECK), KVR_ERR_INVALID_STATE);
        // Without this stop the next round's start would be refused as an invalid state, as the
        // second start above is.
        Run(KVR_SERVER_STOP);
    }
    EXPECT_EQ(host.Status("ALPHA"), "Error : No Servers defined in database.");
}

TEST_F(SecurityServer, StoppingWaitsForARequestInsideTheLibrary) {
    ASSERT_TRUE(Start());
    std::promise<void> inside;
    // Holds the login inside the library while the main thread stops the server. The status must
    // change meanwhile, but the check post must stay away for the full second.
    host.onQuery = [&] {
        inside.set_value();
        EXPECT_TRUE(WaitUntil([&] { return host.Status("ALPHA") == "Security Server not running."; }));
        EXPECT_FALSE(WaitUntil([&] { return host.Count(KVR_CB_WINNT_CHECK_POST) > 0; }, std::chrono::seconds(1)));
    };
    User user;
    ASSERT_EQ(user.Begin(), 0u);
    auto login = std::async(std::launch::async, [&] { return user.Login(); });
    // A stop sent before the login reached the query would prove nothing about waiting.
    inside.get_future().wait();
    Run(KVR_SERVER_STOP);
    EXPECT_EQ(login.get(), 0u);
}

TEST_F(SecurityServer, AnswersLocalCommandsWithoutTheNetwork) {
    ASSERT_TRUE(Start());
    User user;
    EXPECT_EQ(user.Login(), KVR_ERR_INVALID_STATE) << "the session is only reserved";
    // A failed Begin leaves its error with the session: Login repeats it until a Begin succeeds.
    EXPECT_EQ(user.Begin(nullptr, 1), KVR_ERR_WRONG_PREFIX);
    EXPECT_EQ(user.Login(), KVR_ERR_WRONG_PREFIX);
    ASSERT_EQ(user.Begin(), 0u);
    EXPECT_EQ(user.Call(KVR_LOGIN_WINNT_CHECK), KVR_ERR_WINNT_NO_SERVERS);

    EXPECT_EQ(user.Login(), 0u);
    EXPECT_EQ(+user.Result().serverCount, 2);
    user.request.x.rights.result = {};
    EXPECT_EQ(user.Call(KVR_LOGIN_LOCAL_RIGHTS), 0u);
    EXPECT_EQ(+user.Result().rights[0], 7u);
    EXPECT_EQ(user.Call(KVR_LOGIN_LOCAL_GET_ID), 0u);
    EXPECT_STREQ(user.request.x.record, "the record");
    EXPECT_EQ(user.Call(KVR_LOGIN_LOCAL_LOG_CHECK), 0u);
    user.request.x.log = {.text = "local"};
    EXPECT_EQ(user.Call(KVR_LOGIN_LOCAL_LOG), 0u);
    EXPECT_TRUE(folder.Read("log.txt").value().ends_with(" local\r\n"));
}

TEST_F(SecurityServer, BadCallsTakeNoSessionAndSessionsRunOut) {
    KvrSetup setup = {.version = 1, .command = KVR_SERVER_START};
    EXPECT_EQ(KvrServer(&setup), KVR_ERR_INVALID_VERSION);
    // The version is still 1, so the command is checked before the version.
    setup.command = 3;
    EXPECT_EQ(KvrServer(&setup), KVR_ERR_INVALID_COMMAND);

    std::array<User, 21> users;
    constexpr auto kUndefined = static_cast<KvrLoginCommand>(22);
    users[20].request = {.version = 1, .session = 21};
    EXPECT_EQ(users[20].Call(kUndefined), KVR_ERR_INVALID_VERSION);
    // Session 0 asks for a free one and is given 1; the rest name 2 to 20 themselves. All twenty
    // fit only if the rejected call for 21 above took none.
    for (uint32_t i = 0; i < 20; ++i) {
        users[i].request.session = i == 0 ? 0 : i + 1;
        EXPECT_EQ(users[i].Call(kUndefined), 0u);
    }
    EXPECT_EQ(+users[0].request.session, 1u);
    EXPECT_EQ(users[20].Call(kUndefined), KVR_ERR_MEMORY);
    DeleteKVRSession(5);
    EXPECT_EQ(users[20].Call(kUndefined), 0u);
}

TEST_F(SecurityServer, TheHostGetsAtMost99Rows) {
    SetInProfile("KVR", "MaxConnections", "5");
    Server server;
    server.KvrServerAllocTable();
    EXPECT_EQ(server.Table().Size(), 101u);

    std::string names = "ALPHA";
    for (int i = 2; i <= 150; ++i)
        names += Format(",S%d", i);
    SetInDatabase("group", "servers", names.c_str());
    // ALPHA is the first row and Sn the nth, so S99 fills row 99 and S100 is the first that the
    // host is not told of, though the table has 101 entries and MaxConnections says 5.
    ASSERT_TRUE(Start());
    EXPECT_EQ(host.Status("S99"), "Unknown.");
    EXPECT_EQ(host.Status("S100"), "");
}

}  // namespace
}  // namespace qov::test
