// The group's RSA key, and raw RSA with PKCS#1 v1.5 padding in its four directions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/basics/bytes.h"

struct evp_pkey_st;

namespace qov {

// kRsaOk, kRsaNoKey or an OpenSSL error code. Failures are also written to the debugger.
using RsaResult = uint32_t;
constexpr RsaResult kRsaOk = 1;
constexpr RsaResult kRsaNoKey = 64;

constexpr size_t kChallengeSize = 128;

std::string RSACryptoErrorText(RsaResult code);

[[nodiscard]] RsaResult GenerateRandomBuffer(std::vector<uint8_t>& challenge);
[[nodiscard]] RsaResult IsPublicKeyValid(std::string_view pem);

// Each challenge has a key object of its own, so a process can be client and server without a lock between them.
class RsaKey {
public:
    RsaKey();

    [[nodiscard]] RsaResult RSACryptoGenerateKey();
    [[nodiscard]] RsaResult SetPublicKeyFromBuffer(std::string_view pem);
    [[nodiscard]] RsaResult SetPrivateKeyFromBuffer(std::string_view pem, std::string_view passPhrase);

    [[nodiscard]] RsaResult RSACryptoPublicKeyPem(std::string& pem) const;
    [[nodiscard]] RsaResult RSACryptoPrivateKeyPem(std::string& pem, std::string_view passPhrase) const;

    [[nodiscard]] RsaResult PublicEncrypt(ByteView in, std::vector<uint8_t>& out) const;
    [[nodiscard]] RsaResult PrivateDecrypt(ByteView in, std::vector<uint8_t>& out) const;
    [[nodiscard]] RsaResult PrivateEncrypt(ByteView in, std::vector<uint8_t>& out) const;
    [[nodiscard]] RsaResult PublicDecrypt(ByteView in, std::vector<uint8_t>& out) const;

private:
    struct Free {
        void operator()(evp_pkey_st* key) const;
    };

    RsaResult Adopt(evp_pkey_st* key);

    std::unique_ptr<evp_pkey_st, Free> key_;
};

}  // namespace qov
