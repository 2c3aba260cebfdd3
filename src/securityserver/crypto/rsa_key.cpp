#include "securityserver/crypto/rsa_key.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include "common/basics/fixed_text.h"
#include "securityserver/base/trace.h"
#include "securityserver/crypto/pem_text.h"

namespace qov {
namespace {

constexpr size_t kKeyBits = 2048;

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// Before any other use of OpenSSL. Its exit handler would outlive a module that the application unloads, and its
// configuration file has a built-in path that anybody may be able to create.
void RSACryptoInit() {
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                        nullptr);
}

RsaResult RSACryptoError(RsaResult code) {
    KvrTraceToDebugger("RSACryptoError:" + RSACryptoErrorText(code) + "\r\n");
    return code;
}

// The first error in this thread's queue. OpenSSL sometimes fails without queueing one.
RsaResult QueuedError() {
    const auto code = static_cast<RsaResult>(ERR_get_error());
    ERR_clear_error();
    return RSACryptoError(code > kRsaOk ? code : kRsaNoKey);
}

int RSACryptoPassPhraseCb(char* buffer, int size, int /*writing*/, void* user) {
    const auto passPhrase = *static_cast<const std::string_view*>(user);
    return CopyText({buffer, static_cast<size_t>(size)}, passPhrase) ? static_cast<int>(passPhrase.size()) : 0;
}

Bio ReadFrom(std::string_view text) {
    return {BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), BIO_free};
}

template <class Write>
RsaResult WritePem(EVP_PKEY* key, std::string& pem, Write write) {
    if (!key)
        return RSACryptoError(kRsaNoKey);
    const Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || write(bio.get()) != 1)
        return QueuedError();
    pem.resize(BIO_ctrl_pending(bio.get()));
    return BIO_read(bio.get(), pem.data(), static_cast<int>(pem.size())) > 0 ? kRsaOk : QueuedError();
}

RsaResult Cipher(EVP_PKEY* key, decltype(EVP_PKEY_encrypt_init) begin, decltype(EVP_PKEY_encrypt) run, ByteView in,
                 std::vector<uint8_t>& out) {
    out.clear();
    if (!key)
        return RSACryptoError(kRsaNoKey);

    const KeyContext context(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    std::vector<uint8_t> result(static_cast<size_t>(EVP_PKEY_get_size(key)));
    size_t length = result.size();
    if (!context || begin(context.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        run(context.get(), result.data(), &length, in.data(), in.size()) <= 0)
        return QueuedError();
    result.resize(length);
    out = std::move(result);
    return kRsaOk;
}

}  // namespace

std::string RSACryptoErrorText(RsaResult code) {
    RSACryptoInit();
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

RsaResult GenerateRandomBuffer(std::vector<uint8_t>& challenge) {
    RSACryptoInit();
    challenge.resize(kChallengeSize);
    return RAND_bytes(challenge.data(), kChallengeSize) == 1 ? kRsaOk : QueuedError();
}

RsaResult IsPublicKeyValid(std::string_view pem) {
    return RsaKey().SetPublicKeyFromBuffer(pem);
}

RsaKey::RsaKey() {
    RSACryptoInit();
}

void RsaKey::Free::operator()(EVP_PKEY* key) const {
    EVP_PKEY_free(key);
}

RsaResult RsaKey::Adopt(EVP_PKEY* key) {
    key_.reset(key);
    if (key && !EVP_PKEY_is_a(key, "RSA")) {
        key_.reset();
        ERR_raise(ERR_LIB_EVP, EVP_R_EXPECTING_AN_RSA_KEY);
    }
    return key_ ? kRsaOk : QueuedError();
}

RsaResult RsaKey::RSACryptoGenerateKey() {
    return Adopt(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", kKeyBits));
}

RsaResult RsaKey::SetPublicKeyFromBuffer(std::string_view pem) {
    const std::string tidy = RSACryptoNormalizePem(pem);
    const Bio bio = ReadFrom(tidy);
    // Without a callback OpenSSL would prompt on the console when it is handed a protected key.
    std::string_view noPassPhrase;
    return Adopt(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, RSACryptoPassPhraseCb, &noPassPhrase) : nullptr);
}

RsaResult RsaKey::SetPrivateKeyFromBuffer(std::string_view pem, std::string_view passPhrase) {
    const Bio bio = ReadFrom(pem);
    return Adopt(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, RSACryptoPassPhraseCb, &passPhrase) : nullptr);
}

RsaResult RsaKey::RSACryptoPublicKeyPem(std::string& pem) const {
    return WritePem(key_.get(), pem, [&](BIO* bio) { return PEM_write_bio_PUBKEY(bio, key_.get()); });
}

RsaResult RsaKey::RSACryptoPrivateKeyPem(std::string& pem, std::string_view passPhrase) const {
    return WritePem(key_.get(), pem, [&](BIO* bio) {
        return PEM_write_bio_PrivateKey_traditional(bio, key_.get(), EVP_aes_128_cbc(), nullptr, 0,
                                                    RSACryptoPassPhraseCb, &passPhrase);
    });
}

RsaResult RsaKey::PublicEncrypt(ByteView in, std::vector<uint8_t>& out) const {
    return Cipher(key_.get(), EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, in, out);
}

RsaResult RsaKey::PrivateDecrypt(ByteView in, std::vector<uint8_t>& out) const {
    return Cipher(key_.get(), EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, in, out);
}

// A signature without a digest is the raw private-key operation.
RsaResult RsaKey::PrivateEncrypt(ByteView in, std::vector<uint8_t>& out) const {
    return Cipher(key_.get(), EVP_PKEY_sign_init, EVP_PKEY_sign, in, out);
}

RsaResult RsaKey::PublicDecrypt(ByteView in, std::vector<uint8_t>& out) const {
    return Cipher(key_.get(), EVP_PKEY_verify_recover_init, EVP_PKEY_verify_recover, in, out);
}

}  // namespace qov
