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
    [[nodiscard]] bool listen(PxrAddress& address);
    [[nodiscard]] std::unique_ptr<Socket> accept(PxrAddress& from);
    [[nodiscard]] bool connect(const PxrAddress& address, Deadline deadline);

    [[nodiscard]] bool send(Bytes bytes, Deadline deadline);
    // How many bytes arrived; 0 when none ever will.
    [[nodiscard]] size_t receive(Buffer buffer, Deadline deadline);

    void endSending();
    // Makes every wait fail, now and later.
    void abort();

private:
    void tune();
    DWORD finish(bool done, DWORD count, OVERLAPPED& operation, Deadline deadline);

    SOCKET socket_;
    const Handle sent_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    const Handle received_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    const Handle aborted_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

}  // namespace rurov
