// The stand-in's database: one INI file, read at logon. docs/security-server.md describes it.
#pragma once

#include <qov/security.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace amlib {

using Bytes = std::vector<uint8_t>;

struct Account {
    std::string name;
    uint32_t rights = 0;
    std::string text;
    Bytes salt;
    Bytes passwordHash;     // empty: no password is accepted
    Bytes certificateHash;  // empty: no smart card is
    std::string upn;
};

struct Database {
    // 0 or a KVR_ERR_DB_* code.
    [[nodiscard]] uint32_t Load(const std::string& path);

    // Null when there is none.
    const Account* ByName(std::string_view name) const;
    const Account* ByUpn(std::string_view upn) const;
    const Account* ByCertificate(const uint8_t* der) const;
    const Account* Authenticate(std::string_view name, std::string_view password) const;

    std::vector<std::array<char, KVR_NAME_SIZE>> servers;
    std::string id;
    std::string publicKey;
    std::string privateKey;
    std::string logPath;
    int iterations = 0;
    std::vector<Account> accounts;
};

bool SameName(std::string_view a, std::string_view b);

}  // namespace amlib
