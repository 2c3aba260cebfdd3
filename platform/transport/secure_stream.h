// TLS 1.3 over a socket. The pairing key is all that either side trusts: there are no certificates.
#pragma once

#include <openssl/ssl.h>

#include <vector>

#include "errand.h"
#include "pairing_key.h"
#include "socket.h"

namespace rurov {

// One thread may write while another reads.
class SecureStream {
public:
    enum class Role { Caller, Answerer };

    explicit SecureStream(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}
    ~SecureStream();

    Socket& Underlying() { return *socket_; }

    // For everything that follows.
    void SetDeadline(Deadline deadline) { deadline_ = deadline; }

    // From now on, before any other thread reads: a read fails once it has waited so long without a byte.
    void SetSilenceLimit(DWORD milliseconds) { silenceLimit_ = milliseconds; }

    [[nodiscard]] PxrStatus Handshake(Role role);

    // Writing only gathers; Flush() sends what has been gathered, in one go. When that is much, it may still be
    // leaving when Flush() returns, and a failure is the next one's.
    [[nodiscard]] bool Write(Bytes bytes);
    [[nodiscard]] bool Flush();

    // Flushing for a thread that must not wait: what the system cannot take at once is left for the next Flush().
    // Only when nothing else is on its way.
    bool Leaving() const { return sending_.Started() || socket_->Sending(); }
    [[nodiscard]] bool StartFlush();

    // Fills the whole buffer.
    [[nodiscard]] bool Read(Buffer buffer);

    template <class Record>
    [[nodiscard]] bool WriteRecord(const Record& record) {
        return Write({reinterpret_cast<const uint8_t*>(&record), sizeof record});
    }

    template <class Record>
    [[nodiscard]] bool ReadRecord(Record& record) {
        return Read({reinterpret_cast<uint8_t*>(&record), sizeof record});
    }

private:
    static SSL_CTX* Context();
    static unsigned GiveKey(SSL* tls, uint8_t* key, unsigned capacity);
    static const BIO_METHOD* BufferAccess();
    void TakeGathered();
    bool ReceiveMore();

    const std::unique_ptr<Socket> socket_;
    Deadline deadline_ = Deadline::Never();
    DWORD silenceLimit_ = INFINITE;
    PairingKey key_{};

    // OpenSSL works on memory only, under this lock, so that nobody holds it while waiting for the network.
    Monitor tlsLock_;
    std::unique_ptr<SSL, decltype(&SSL_free)> tls_{nullptr, SSL_free};
    std::vector<uint8_t> gathered_;  // by OpenSSL, for the next flush
    Bytes unread_;                   // what OpenSSL has yet to take from `received_`

    std::vector<uint8_t> leaving_;
    std::vector<uint8_t> received_;
    std::vector<uint8_t> arriving_;

    // The system's copying takes about as long as the cipher, so in a bulk transfer the two run side by side.
    Errand sending_;    // `leaving_`
    Errand receiving_;  // `arriving_`
};

}  // namespace rurov
