// A TCP socket whose every wait has a deadline and can be broken off from another thread.
#pragma once

#include <cstdint>
#include <span>

#include "address.h"
#include "threads.h"

namespace rurov {

using Bytes = std::span<const uint8_t>;
using Buffer = std::span<uint8_t>;

// One thread may send while another receives.
class Socket {
public:
    Socket();
    explicit Socket(SOCKET accepted);
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    // Stores the address really used.
    [[nodiscard]] bool Listen(PxrAddress& address);
    [[nodiscard]] std::unique_ptr<Socket> Accept(PxrAddress& from);
    [[nodiscard]] bool Connect(const PxrAddress& address, Deadline deadline);

    [[nodiscard]] bool Send(Bytes bytes, Deadline deadline);

    // A send in two halves, for a thread that must not wait: the first sends what the system takes at once, and the
    // second the rest, which stays as it is until then.
    [[nodiscard]] bool StartSending(Bytes bytes);
    [[nodiscard]] bool FinishSending(Deadline deadline);
    bool Sending() const { return !unsent_.empty(); }

    // How many bytes arrived; 0 when none ever will.
    [[nodiscard]] size_t Receive(Buffer buffer, Deadline deadline);

    void EndSending();
    // Makes every wait fail, now and later.
    void Abort();

private:
    void Tune();
    bool Sent(DWORD count);
    DWORD Finish(bool done, DWORD count, OVERLAPPED& operation, Deadline deadline);

    SOCKET socket_;
    Bytes unsent_;
    const Handle sent_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    const Handle received_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    const Handle aborted_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

}  // namespace rurov
