#include "support/relay.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <list>
#include <thread>

#include "common/basics/sync.h"

namespace qov::test {
namespace {

constexpr uint64_t kNever = UINT64_MAX;
constexpr size_t kPieceSize = 256 * 1024;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

SOCKET Private(SOCKET socket) {
    SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    const BOOL on = TRUE;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return socket;
}

bool Connect(SOCKET socket, uint16_t port) {
    const sockaddr_in address = Loopback(port);
    return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

uint16_t OwnPort(SOCKET socket) {
    sockaddr_in own{};
    int size = sizeof own;
    getsockname(socket, reinterpret_cast<sockaddr*>(&own), &size);
    return ntohs(own.sin_port);
}

// Two sockets, closed when both directions have ended or the connection is cut.
struct Connection {
    SOCKET caller;
    SOCKET target;
    uint16_t targetSidePort;
    int directionsOpen = 2;
    bool cut = false;

    void CutOff() {
        if (std::exchange(cut, true))
            return;
        for (const SOCKET socket : {caller, target}) {
            shutdown(socket, SD_BOTH);
            CancelIoEx(reinterpret_cast<HANDLE>(socket), nullptr);  // a receive that is waiting already
        }
    }
};

}  // namespace

class Relay::Engine {
public:
    explicit Engine(uint16_t targetPort) : targetPort_(targetPort) {
        WSADATA facts;
        WSAStartup(MAKEWORD(2, 2), &facts);
        listener_ = Private(socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in own = Loopback(0);
        int size = sizeof own;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&own), size), 0);
        EXPECT_EQ(listen(listener_, SOMAXCONN), 0);
        port = OwnPort(listener_);
        acceptor_ = std::thread(&Engine::AcceptCalls, this);
    }

    ~Engine() {
        Change([&] { stopping_ = true; });
        const SOCKET knock = socket(AF_INET, SOCK_STREAM, 0);
        Connect(knock, port);
        acceptor_.join();
        closesocket(knock);
        closesocket(listener_);
        Change([&] { CutAll(); });
        for (std::thread& pump : pumps_)
            pump.join();
    }

    template <class Action>
    void Change(Action apply) {
        const std::scoped_lock lock(mutex);
        apply();
        changed_.NotifyAll();
    }

    void CutAll() {
        for (Connection& connection : connections_)
            connection.CutOff();
    }

    std::vector<uint16_t> TargetSidePorts() const {
        std::vector<uint16_t> ports;
        for (const Connection& connection : connections_)
            ports.push_back(connection.targetSidePort);
        return ports;
    }

    uint16_t port = 0;
    Mutex mutex;
    uint64_t carried = 0;
    uint64_t cutAt = kNever;
    uint64_t stallAt = kNever;
    uint64_t damageAt = kNever;

private:
    void AcceptCalls() {
        for (;;) {
            const SOCKET caller = Private(accept(listener_, nullptr, nullptr));
            const SOCKET target = Private(socket(AF_INET, SOCK_STREAM, 0));
            const std::scoped_lock lock(mutex);
            if (stopping_ || !Connect(target, targetPort_)) {
                closesocket(caller);
                closesocket(target);
                if (stopping_)
                    return;
                continue;
            }
            Connection& connection = connections_.emplace_back(Connection{caller, target, OwnPort(target)});
            pumps_.emplace_back(&Engine::Pump, this, std::ref(connection), caller, target);
            pumps_.emplace_back(&Engine::Pump, this, std::ref(connection), target, caller);
        }
    }

    void Pump(Connection& connection, SOCKET from, SOCKET to) {
        std::vector<char> piece(kPieceSize);
        bool open = true;
        for (int count; open && (count = recv(from, piece.data(), piece.size(), 0)) > 0;) {
            for (char *next = piece.data(), *end = next + count; open && next != end;) {
                const int allowed = Admit(connection, next, end - next);
                open = allowed > 0 && send(to, next, allowed, 0) == allowed;
                next += allowed;
            }
        }
        shutdown(to, SD_SEND);

        const std::scoped_lock lock(mutex);
        if (!open)
            connection.CutOff();
        changed_.NotifyAll();
        if (--connection.directionsOpen == 0) {
            connection.cut = true;
            closesocket(connection.caller);
            closesocket(connection.target);
        }
    }

    // How many of these bytes may pass now; 0 when the connection is cut.
    int Admit(Connection& connection, char* bytes, size_t count) {
        std::unique_lock lock(mutex);
        changed_.Wait(lock, [&] { return carried < stallAt || connection.cut; });
        if (carried >= cutAt) {
            cutAt = kNever;
            CutAll();
        }
        if (connection.cut)
            return 0;
        count = std::min<uint64_t>({count, stallAt - carried, cutAt - carried});
        if (damageAt < carried + count)
            bytes[std::exchange(damageAt, kNever) - carried] ^= '\xFF';
        carried += count;
        return count;
    }

    const uint16_t targetPort_;
    SOCKET listener_;
    Condition changed_;
    bool stopping_ = false;
    std::list<Connection> connections_;
    std::vector<std::thread> pumps_;
    std::thread acceptor_;
};

Relay::Relay(uint16_t targetPort) : engine_(std::make_unique<Engine>(targetPort)) {}

Relay::~Relay() = default;

std::string Relay::Address() const {
    return "127.0.0.1:" + std::to_string(engine_->port);
}

uint64_t Relay::BytesCarried() const {
    const std::scoped_lock lock(engine_->mutex);
    return engine_->carried;
}

std::vector<uint16_t> Relay::TargetSidePorts() const {
    const std::scoped_lock lock(engine_->mutex);
    return engine_->TargetSidePorts();
}

void Relay::Cut() {
    engine_->Change([&] { engine_->CutAll(); });
}

void Relay::CutAfter(uint64_t bytes) {
    engine_->Change([&] { engine_->cutAt = engine_->carried + bytes; });
}

void Relay::StallAfter(uint64_t bytes) {
    engine_->Change([&] { engine_->stallAt = engine_->carried + bytes; });
}

bool Relay::Stalled() const {
    const std::scoped_lock lock(engine_->mutex);
    return engine_->carried >= engine_->stallAt;
}

void Relay::Resume() {
    engine_->Change([&] { engine_->stallAt = kNever; });
}

void Relay::DamageAfter(uint64_t bytes) {
    engine_->Change([&] { engine_->damageAt = engine_->carried + bytes; });
}

}  // namespace qov::test
