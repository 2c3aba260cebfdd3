// Peers that no module of this build would be: of another version, or one machine that opens far too many
// connections.
#include <winsock2.h>

#include <openssl/ssl.h>

#include <array>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "support/process.h"
#include "transport/ends.h"

namespace qov::test {
namespace {

constexpr char kKeyDigits[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

unsigned GiveKey(uint8_t* key, unsigned capacity) {
    constexpr unsigned kSize = 32;
    for (unsigned i = 0; i < kSize && i < capacity; ++i)
        key[i] = static_cast<uint8_t>(i);
    return capacity < kSize ? 0 : kSize;
}

// TLS with the pairing key over a connected socket, and after that whatever the test writes.
class ForeignEnd {
public:
    enum class Role { Caller, Answerer };

    ForeignEnd(SOCKET socket, Role role) : socket_(socket) {
        context_ = SSL_CTX_new(role == Role::Caller ? TLS_client_method() : TLS_server_method());
        SSL_CTX_set_min_proto_version(context_, TLS1_3_VERSION);
        SSL_CTX_set_ciphersuites(context_, "TLS_AES_128_GCM_SHA256");
        SSL_CTX_set_psk_client_callback(
            context_, [](SSL*, const char*, char* identity, unsigned size, uint8_t* key, unsigned capacity) {
                std::strncpy(identity, "rurov", size);
                return GiveKey(key, capacity);
            });
        SSL_CTX_set_psk_server_callback(
            context_, [](SSL*, const char*, uint8_t* key, unsigned capacity) { return GiveKey(key, capacity); });
        tls_ = SSL_new(context_);
        SSL_set_fd(tls_, static_cast<int>(socket_));
        shookHands_ = (role == Role::Caller ? SSL_connect(tls_) : SSL_accept(tls_)) == 1;
    }

    ~ForeignEnd() {
        SSL_free(tls_);
        SSL_CTX_free(context_);
        closesocket(socket_);
    }

    bool ShookHands() const { return shookHands_; }

    bool Write(const void* bytes, size_t size) {
        size_t written = 0;
        return SSL_write_ex(tls_, bytes, size, &written) == 1 && written == size;
    }

    bool Read(void* bytes, size_t size) {
        for (size_t got = 0, count = 0; got < size; got += count) {
            if (SSL_read_ex(tls_, static_cast<char*>(bytes) + got, size - got, &count) != 1)
                return false;
        }
        return true;
    }

private:
    SOCKET socket_;
    SSL_CTX* context_ = nullptr;
    SSL* tls_ = nullptr;
    bool shookHands_ = false;
};

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

uint16_t LocalPort(SOCKET socket) {
    sockaddr_in address{};
    int size = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// What an opening of some other layout starts with: its version, then more than this build would read.
constexpr uint32_t kForeignPeer = 0x31787072;
// The bytes of the opening that a caller of this build writes after TLS.
constexpr size_t kOpeningSize = 78;

class ForeignPeer : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        Setting("KeyFile", folder.Write("pair.key", kKeyDigits));
    }
    void TearDown() override { WSACleanup(); }

    // A call from `caller` to a port of the test's own, which it has taken when this returns.
    std::future<uint8_t> CallToOwnPort(End& caller, SOCKET& answerer) {
        const SOCKET port = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        EXPECT_EQ(::bind(port, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(port, 1), 0);
        const std::string endpoint = "127.0.0.1:" + std::to_string(LocalPort(port));
        auto called = std::async(std::launch::async, [&caller, endpoint] { return caller.Call(Endpoint(endpoint)); });
        answerer = ::accept(port, nullptr, nullptr);
        closesocket(port);
        return called;
    }
};

TEST_F(ForeignPeer, ACallerOfAnotherVersionIsToldSoAndTheHostSaysSo) {
    const std::string profile = folder.Write(
        "host.ini", "[Transport]\r\nKeyFile=" + folder / "pair.key" + "\r\nTrace=" + folder / "host.trace" + "\r\n");
    SetEnvironmentVariableA("RUROV_INI", profile.c_str());
    const HostProcess host;
    SetEnvironmentVariableA("RUROV_INI", (folder / "rurov.ini").c_str());

    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(host.Port());
    ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const uint16_t port = LocalPort(socket);
    ForeignEnd caller(socket, ForeignEnd::Role::Caller);
    ASSERT_TRUE(caller.ShookHands());

    std::array<uint8_t, 64> opening{};
    std::memcpy(opening.data(), &kForeignPeer, sizeof kForeignPeer);
    ASSERT_TRUE(caller.Write(opening.data(), opening.size()));
    uint8_t status = 0;
    ASSERT_TRUE(caller.Read(&status, sizeof status));
    EXPECT_EQ(status, PXR_OTHER_VERSION) << PxrStatusText(status);

    ASSERT_TRUE(host.WaitForLine(" speaks another version")) << host.Output();
    const std::string said =
        "127.0.0.1:" + std::to_string(port) + " speaks another version of the link protocol: refused";
    EXPECT_NE(host.Output().find(said + '\n'), std::string::npos) << host.Output();
    EXPECT_TRUE(WaitUntil([&] {
        return folder.Read("host.trace").value_or("").find("speaks version 31787072 of the opening exchange") !=
               std::string::npos;
    })) << folder.Read("host.trace").value_or("(no trace)");

    // A caller of this build is still served.
    PxrAddress hostAddress;
    ASSERT_TRUE(PxrAddressFromEndpoint(host.Address().c_str(), &hostAddress));
    EXPECT_EQ(PxrProbe(&hostAddress), PXR_OK);
}

TEST_F(ForeignPeer, AnAnswererOfAnotherVersionEndsTheCallWithThatStatus) {
    End caller;
    SOCKET socket = INVALID_SOCKET;
    auto called = CallToOwnPort(caller, socket);
    ForeignEnd answerer(socket, ForeignEnd::Role::Answerer);
    ASSERT_TRUE(answerer.ShookHands());
    std::array<uint8_t, kOpeningSize> opening{};
    ASSERT_TRUE(answerer.Read(opening.data(), opening.size()));

    // A reply that this build would take for a welcome, but for its version.
    std::array<uint8_t, 128> reply{PXR_OK};
    std::memcpy(&reply[1], &kForeignPeer, sizeof kForeignPeer);
    ASSERT_TRUE(answerer.Write(reply.data(), reply.size()));
    EXPECT_EQ(called.get(), PXR_OTHER_VERSION);
}

TEST_F(ForeignPeer, AnAnswererThatDoesNotSpeakTlsIsNotTakenForOneWithAnotherKey) {
    End caller;
    SOCKET answerer = INVALID_SOCKET;
    auto called = CallToOwnPort(caller, answerer);
    constexpr char kNotTls[] = "HTTP/1.0 400 Bad Request\r\n\r\n";
    ::send(answerer, kNotTls, sizeof kNotTls - 1, 0);
    EXPECT_EQ(called.get(), PXR_NOT_SECURE) << PxrStatusText(caller.opening.status);
    closesocket(answerer);
}

// Paired connections from one machine that never get on with their opening, and so hold a thread each meanwhile.
TEST_F(ForeignPeer, OneMachineCannotCrowdOutTheOthers) {
    constexpr size_t kMostPerMachine = 64;
    Setting("HandshakeSeconds", "120");
    const auto callFromSecondLoopback = [&] {
        const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in from = Loopback(0), to = Loopback(Port());
        sockaddr_in source = from;
        source.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1);
        EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof source), 0);
        EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        return std::make_unique<ForeignEnd>(socket, ForeignEnd::Role::Caller);
    };
    std::vector<std::unique_ptr<ForeignEnd>> idlers;
    for (size_t i = 0; i < kMostPerMachine; ++i) {
        idlers.push_back(callFromSecondLoopback());
        ASSERT_TRUE(idlers.back()->ShookHands()) << i;
    }
    EXPECT_FALSE(callFromSecondLoopback()->ShookHands());

    End caller;
    EXPECT_TRUE(Connect(caller, Listening()));
    idlers.pop_back();
    EXPECT_TRUE(WaitUntil([&] { return callFromSecondLoopback()->ShookHands(); }));
}

}  // namespace
}  // namespace qov::test
