#include "socket.h"

#include <mstcpip.h>
#include <mswsock.h>

namespace rurov {
namespace {

constexpr DWORD kFailed = MAXDWORD;

SOCKET NewSocket() {
    [[maybe_unused]] static const int started = [] {
        WSADATA facts;
        return WSAStartup(MAKEWORD(2, 2), &facts);
    }();
    return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
}

void SwitchOn(SOCKET socket, int level, int option) {
    const BOOL on = TRUE;
    setsockopt(socket, level, option, reinterpret_cast<const char*>(&on), sizeof on);
}

sockaddr* Generic(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

LPFN_CONNECTEX FindConnectEx(SOCKET socket) {
    GUID id = WSAID_CONNECTEX;
    LPFN_CONNECTEX function = nullptr;
    DWORD size = 0;
    WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function, sizeof function, &size, nullptr,
             nullptr);
    return function;
}

}  // namespace

Socket::Socket() : Socket(NewSocket()) {}

Socket::Socket(SOCKET accepted) : socket_(accepted) {
    // A program that a peer runs must not keep the link open.
    SetHandleInformation(reinterpret_cast<HANDLE>(socket_), HANDLE_FLAG_INHERIT, 0);
}

Socket::~Socket() {
    closesocket(socket_);
}

bool Socket::Listen(PxrAddress& address) {
    sockaddr_in own = ToSocketAddress(address);
    int size = sizeof own;
    SwitchOn(socket_, SOL_SOCKET, SO_EXCLUSIVEADDRUSE);
    if (bind(socket_, Generic(own), size) != 0 || ::listen(socket_, SOMAXCONN) != 0 ||
        getsockname(socket_, Generic(own), &size) != 0) {
        return false;
    }
    address = FromSocketAddress(own);
    return true;
}

std::unique_ptr<Socket> Socket::Accept(PxrAddress& from) {
    sockaddr_in caller{};
    int size = sizeof caller;
    const SOCKET accepted = ::accept(socket_, Generic(caller), &size);
    if (accepted == INVALID_SOCKET)
        return nullptr;
    from = FromSocketAddress(caller);
    auto result = std::make_unique<Socket>(accepted);
    result->Tune();
    return result;
}

bool Socket::Connect(const PxrAddress& address, Deadline deadline) {
    sockaddr_in own{.sin_family = AF_INET};
    sockaddr_in peer = ToSocketAddress(address);
    const LPFN_CONNECTEX connectEx = FindConnectEx(socket_);
    if (!connectEx || bind(socket_, Generic(own), sizeof own) != 0)
        return false;

    OVERLAPPED operation{.hEvent = sent_.get()};
    const bool done = connectEx(socket_, Generic(peer), sizeof peer, nullptr, 0, nullptr, &operation);
    if (Finish(done, 0, operation, deadline) == kFailed)
        return false;
    setsockopt(socket_, SOL_SOCKET, SO_UPDATE_CONNECT_CONTEXT, nullptr, 0);
    Tune();
    return true;
}

void Socket::Tune() {
    SwitchOn(socket_, IPPROTO_TCP, TCP_NODELAY);  // The link does its own gathering.
    u_long nonBlocking = 1;                       // for StartSending(); the overlapped calls wait as they did
    ioctlsocket(socket_, FIONBIO, &nonBlocking);

    // So that a peer whose cable is pulled is noticed.
    tcp_keepalive probing{.onoff = TRUE, .keepalivetime = 30'000, .keepaliveinterval = 3'000};
    DWORD size = 0;
    WSAIoctl(socket_, SIO_KEEPALIVE_VALS, &probing, sizeof probing, nullptr, 0, &size, nullptr, nullptr);
}

bool Socket::Send(Bytes bytes, Deadline deadline) {
    unsent_ = bytes;
    return FinishSending(deadline);
}

// Takes what fits now. It leaves no operation under way, which would end with the thread that began it.
bool Socket::StartSending(Bytes bytes) {
    unsent_ = bytes;
    if (unsent_.empty())
        return true;
    WSABUF piece{.len = unsent_.size(), .buf = reinterpret_cast<char*>(const_cast<uint8_t*>(unsent_.data()))};
    DWORD count = 0;
    if (WSASend(socket_, &piece, 1, &count, 0, nullptr, nullptr) == 0)
        return Sent(count);
    return WSAGetLastError() == WSAEWOULDBLOCK || Sent(kFailed);
}

bool Socket::FinishSending(Deadline deadline) {
    while (!unsent_.empty()) {
        WSABUF piece{.len = unsent_.size(), .buf = reinterpret_cast<char*>(const_cast<uint8_t*>(unsent_.data()))};
        OVERLAPPED operation{.hEvent = sent_.get()};
        DWORD count = 0;
        const bool done = WSASend(socket_, &piece, 1, &count, 0, &operation, nullptr) == 0;
        if (!Sent(Finish(done, count, operation, deadline)))
            return false;
    }
    return true;
}

// A send that took nothing has failed, and leaves nothing to be sent.
bool Socket::Sent(DWORD count) {
    const bool some = count != kFailed && count != 0;
    unsent_ = some ? unsent_.subspan(count) : Bytes{};
    return some;
}

size_t Socket::Receive(Buffer buffer, Deadline deadline) {
    if (deadline.Left() == 0)
        return 0;
    WSABUF piece{.len = buffer.size(), .buf = reinterpret_cast<char*>(buffer.data())};
    OVERLAPPED operation{.hEvent = received_.get()};
    DWORD count = 0, flags = 0;
    const bool done = WSARecv(socket_, &piece, 1, &count, &flags, &operation, nullptr) == 0;
    count = Finish(done, count, operation, deadline);
    return count == kFailed ? 0 : count;
}

// The byte count of an operation that has just been started, once it has ended.
DWORD Socket::Finish(bool done, DWORD count, OVERLAPPED& operation, Deadline deadline) {
    if (done)
        return count;
    if (WSAGetLastError() != WSA_IO_PENDING)
        return kFailed;

    const HANDLE events[] = {operation.hEvent, aborted_.get()};
    if (WaitForMultipleObjects(std::size(events), events, FALSE, deadline.Left()) != WAIT_OBJECT_0)
        CancelIoEx(reinterpret_cast<HANDLE>(socket_), &operation);
    DWORD flags = 0;
    return WSAGetOverlappedResult(socket_, &operation, &count, TRUE, &flags) ? count : kFailed;
}

void Socket::EndSending() {
    shutdown(socket_, SD_SEND);
}

void Socket::Abort() {
    SetEvent(aborted_.get());
    shutdown(socket_, SD_BOTH);
}

}  // namespace rurov
