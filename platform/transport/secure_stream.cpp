#include "secure_stream.h"

#include <openssl/err.h>

#include <algorithm>
#include <cstring>

namespace rurov {
namespace {

constexpr char kKeyIdentity[] = "rurov";

// The receive buffers start small, and grow for a connection that keeps filling them.
constexpr size_t kFirstReceiveSize = 16 * 1024;
constexpr size_t kLargestReceiveSize = 512 * 1024;

// For less, handing the work to another thread costs more than it saves.
constexpr size_t kBulkSize = 128 * 1024;

}  // namespace

SecureStream::~SecureStream() {
    if (sending_.Started() || receiving_.Started())
        socket_->Abort();
}

unsigned SecureStream::GiveKey(SSL* tls, uint8_t* key, unsigned capacity) {
    const PairingKey& own = static_cast<SecureStream*>(SSL_get_app_data(tls))->key_;
    if (capacity < own.size())
        return 0;
    std::memcpy(key, own.data(), own.size());
    return own.size();
}

SSL_CTX* SecureStream::Context() {
    static SSL_CTX* const shared = []() -> SSL_CTX* {
        OPENSSL_init_ssl(OPENSSL_INIT_NO_ATEXIT, nullptr);
        SSL_CTX* made = SSL_CTX_new(TLS_method());
        if (!made || !SSL_CTX_set_min_proto_version(made, TLS1_3_VERSION) ||
            !SSL_CTX_set_ciphersuites(made, "TLS_AES_128_GCM_SHA256")) {
            SSL_CTX_free(made);
            return nullptr;
        }
        SSL_CTX_set_num_tickets(made, 0);
        SSL_CTX_set_session_cache_mode(made, SSL_SESS_CACHE_OFF);
        SSL_CTX_set_psk_client_callback(
            made, [](SSL* tls, const char*, char* identity, unsigned size, uint8_t* key, unsigned capacity) {
                OPENSSL_strlcpy(identity, kKeyIdentity, size);
                return GiveKey(tls, key, capacity);
            });
        SSL_CTX_set_psk_server_callback(
            made, [](SSL* tls, const char*, uint8_t* key, unsigned capacity) { return GiveKey(tls, key, capacity); });
        return made;
    }();
    return shared;
}

// OpenSSL's view of our two buffers. Its own memory buffers would cost a copy and a clearing of every byte.
const BIO_METHOD* SecureStream::BufferAccess() {
    static const BIO_METHOD* const shared = [] {
        BIO_METHOD* const made = BIO_meth_new(BIO_TYPE_SOURCE_SINK, "rurov");
        if (!made)
            return made;
        BIO_meth_set_ctrl(made, [](BIO*, int command, long, void*) -> long { return command == BIO_CTRL_FLUSH; });
        BIO_meth_set_write_ex(made, [](BIO* bio, const char* bytes, size_t size, size_t* count) -> int {
            std::vector<uint8_t>& gathered = static_cast<SecureStream*>(BIO_get_data(bio))->gathered_;
            const auto* const first = reinterpret_cast<const uint8_t*>(bytes);
            try {
                gathered.insert(gathered.end(), first, first + size);
            } catch (const std::bad_alloc&) {
                return false;
            }
            *count = size;
            return true;
        });
        BIO_meth_set_read_ex(made, [](BIO* bio, char* bytes, size_t size, size_t* count) -> int {
            Bytes& unread = static_cast<SecureStream*>(BIO_get_data(bio))->unread_;
            *count = std::min(size, unread.size());
            std::copy_n(unread.data(), *count, reinterpret_cast<uint8_t*>(bytes));
            unread = unread.subspan(*count);
            BIO_clear_retry_flags(bio);
            if (*count == 0)
                BIO_set_retry_read(bio);
            return *count > 0;
        });
        return made;
    }();
    return shared;
}

namespace {

// Only a proof that failed means another key. The answerer finds that the caller's does not verify, and tells the
// caller with an "illegal parameter" alert; anything else is a peer that does not speak this protocol at all.
PxrStatus HandshakeFailure(int outcome) {
    const unsigned long error = ERR_peek_error();
    PxrTrace32("\r\nThe TLS handshake failed with OpenSSL error %08X", error);
    if (outcome != SSL_ERROR_SSL)
        return PXR_LINK_LOST;
    const int reason = ERR_GET_REASON(error);
    const bool otherKey = reason == SSL_R_BINDER_DOES_NOT_VERIFY || reason == SSL_R_SSLV3_ALERT_ILLEGAL_PARAMETER;
    return otherKey ? PXR_NOT_PAIRED : PXR_NOT_SECURE;
}

}  // namespace

PxrStatus SecureStream::Handshake(Role role) {
    SSL_CTX* const settings = Context();
    const std::optional<PairingKey> key = LoadPairingKey();
    if (!key)
        return PXR_NO_KEY;
    key_ = *key;

    tls_.reset(settings ? SSL_new(settings) : nullptr);
    SSL* const tls = tls_.get();
    BIO* const buffers = tls && BufferAccess() ? BIO_new(BufferAccess()) : nullptr;
    if (!buffers)
        return PXR_NO_RESOURCES;
    BIO_set_data(buffers, this);
    BIO_set_init(buffers, true);
    SSL_set_bio(tls, buffers, buffers);
    SSL_set_app_data(tls, this);
    if (role == Role::Caller) {
        SSL_set_connect_state(tls);
        SSL_set_verify(tls, SSL_VERIFY_PEER, nullptr);  // With nobody trusted, every certificate fails.
    } else {
        SSL_set_accept_state(tls);
    }

    for (;;) {
        ERR_clear_error();
        const int outcome = SSL_get_error(tls, SSL_do_handshake(tls));
        const bool sent = Flush();
        if (outcome == SSL_ERROR_NONE && SSL_session_reused(tls))  // OpenSSL's word for "the key was proved"
            return PXR_OK;
        if (outcome != SSL_ERROR_WANT_READ)
            return HandshakeFailure(outcome);
        if (!sent || !ReceiveMore())
            return deadline_.Left() == 0 ? PXR_TIMED_OUT : PXR_LINK_LOST;
    }
}

bool SecureStream::Write(Bytes bytes) {
    const std::scoped_lock held(tlsLock_);
    size_t written = 0;
    return bytes.empty() || SSL_write_ex(tls_.get(), bytes.data(), bytes.size(), &written) == 1;
}

bool SecureStream::Flush() {
    if (!sending_.Finish().value_or(true) || !socket_->FinishSending(deadline_))
        return false;
    TakeGathered();

    const auto send = [this] { return socket_->Send(leaving_, deadline_); };
    if (leaving_.size() < kBulkSize)
        return send();
    sending_.Start(send);
    return true;
}

bool SecureStream::StartFlush() {
    TakeGathered();
    return socket_->StartSending(leaving_);
}

void SecureStream::TakeGathered() {
    leaving_.clear();
    const std::scoped_lock held(tlsLock_);
    leaving_.swap(gathered_);
}

bool SecureStream::Read(Buffer buffer) {
    while (!buffer.empty()) {
        size_t count = 0;
        std::unique_lock held(tlsLock_);
        if (SSL_read_ex(tls_.get(), buffer.data(), buffer.size(), &count) == 1) {
            buffer = buffer.subspan(count);
            continue;
        }
        if (SSL_get_error(tls_.get(), 0) != SSL_ERROR_WANT_READ)
            return false;
        held.unlock();
        if (!ReceiveMore())
            return false;
    }
    return true;
}

// Only when OpenSSL has taken all that was received before.
bool SecureStream::ReceiveMore() {
    const auto receive = [this] {
        return socket_->Receive(arriving_, silenceLimit_ == INFINITE ? deadline_ : Deadline(silenceLimit_));
    };
    if (arriving_.empty())
        arriving_.resize(kFirstReceiveSize);
    const size_t count = receiving_.Started() ? *receiving_.Finish() : receive();

    received_.swap(arriving_);
    const size_t nextSize = count == received_.size() ? 2 * count : received_.size();
    arriving_.resize(std::min(nextSize, kLargestReceiveSize));
    if (count >= kBulkSize)
        receiving_.Start(receive);

    const std::scoped_lock held(tlsLock_);
    unread_ = Bytes(received_).first(count);
    return count > 0;
}

}  // namespace rurov
