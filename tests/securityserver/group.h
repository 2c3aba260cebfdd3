// A security-server group for tests: its files and profile, a client's calls, and what a server's host is told.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "securityserver/bare_service.h"
#include "securityserver/client/client.h"
#include "support/files.h"
#include "support/process.h"

namespace qov::test {

inline constexpr char kPassword[] = "correct horse";
inline constexpr char kGroupIdDigits[] = "00112233445566778899AABBCCDDEEFF";

// The servers ALPHA and BETA; alice has a password and the rights 7, carol a smart card and the rights 9.
// The profile of this process, and of those that it starts, is the group's.
class Group : public testing::Test {
protected:
    Group();

    std::string Database() const { return folder / "accounts.ini"; }
    void SetInDatabase(const char* section, const char* key, const char* value) const;
    void SetInProfile(const char* section, const char* key, const std::string& value) const;
    void AddPeer(const std::string& address);

    KvrSetup MakeSetup(const char* name, KvrServerCommand command = KVR_SERVER_START) const;

    // A copy of qovhost in the folder, where a test can put libraries beside it.
    std::string InstallHost() const;

    static std::vector<uint8_t> CarolsCertificate();

    TempDir folder;

private:
    std::string peers_;
};

// "qovhost security-server", listening.
class ServerProcess : public ChildProcess {
public:
    ServerProcess(const std::string& name, const std::string& database, const std::string& program = QovHostPath());

    bool Reports(const std::string& name, const std::string& status = "Security Server running.") const {
        return WaitForLine(name + ": " + status).has_value();
    }

    const std::string address;
};

// One session's calls: through the export, or through a client of the test's own.
class User {
public:
    explicit User(Client* client = nullptr, KvrLoginMode mode = KVR_MODE_TRANSPORT) : client_(client), mode_(mode) {}
    ~User();

    uint32_t Call(KvrLoginCommand command);

    uint32_t Begin(KvrCallback manager = nullptr, uint8_t prefix = 0);
    uint32_t Login(std::string_view name = "alice", std::string_view password = kPassword);
    uint32_t LoginByCard(ByteView certificate, uint32_t flags = 0);

    // With the block that the previous call left.
    uint32_t SecurId(KvrLoginFlag step, std::string_view passcode, std::string_view name = "alice");

    const KvrLoginResult& Result() const { return request.x.rights.result; }

    KvrLoginRequest request = {.version = QOV_VERSION};

private:
    Client* client_;
    KvrLoginMode mode_;
};

// What the hosting application has been told. It keeps one long answer, and accepts credentials that start with 42.
class HostLog {
public:
    HostLog();
    ~HostLog();

    static uint32_t QOV_CALL Callback(KvrCallbackBlock* block);

    size_t Count(KvrCallbackCommand command) const;
    uint32_t Error() const;
    std::string Status(const std::string& server) const;

    // Called for each rights query, on the thread that serves it.
    std::function<void()> onQuery;

private:
    void Handle(KvrCallbackBlock& block);

    mutable Mutex mutex_;
    std::map<uint32_t, size_t> counts_;
    std::map<std::string, std::string> statuses_;
    std::string stored_;
    uint32_t error_ = 0;
};

// This process hosts the server ALPHA, through the exports.
class HostedGroup : public Group {
protected:
    HostedGroup();
    ~HostedGroup() override;

    uint32_t Run(KvrServerCommand command, const char* name = "alpha") const;
    bool Start() const;

    // The answer's length.
    static uint16_t Process(std::vector<uint8_t> packet);

    HostLog host;
};

// Hands the requests that reach this process to the receiver from now on, and returns where it listens.
std::string ListenAsPeer(KvrReceiver receiver);

bool Reaches(const Server& server, KvrState state);

}  // namespace qov::test
