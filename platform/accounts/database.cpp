#include "database.h"

#include <windows.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace amlib {
namespace {

constexpr int kDefaultIterations = 600'000;
constexpr size_t kLongestValue = 32767;
constexpr std::string_view kAccountPrefix = "account ";

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::string_view part = text.substr(0, text.find(separator));
        text.remove_prefix(std::min(part.size() + 1, text.size()));
        if (const size_t first = part.find_first_not_of(' '); first != part.npos)
            parts.emplace_back(part.substr(first, part.find_last_not_of(' ') + 1 - first));
    }
    return parts;
}

class IniFile {
public:
    explicit IniFile(const std::string& path) : path_(MAX_PATH, '\0') {
        // The profile functions would look for a bare name in the Windows folder.
        const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, path_.data(), nullptr);
        path_.resize(length < MAX_PATH ? length : 0);
    }

    std::vector<std::string> Sections() const { return Split(Text(nullptr, nullptr), '\0'); }

    std::string Text(const char* section, const char* key) const {
        std::string text(kLongestValue, '\0');
        return text.substr(0, GetPrivateProfileStringA(section, key, "", text.data(), kLongestValue, path_.c_str()));
    }

    UINT Number(const char* section, const char* key, int fallback) const {
        return GetPrivateProfileIntA(section, key, fallback, path_.c_str());
    }

    // Digits in pairs, with or without colons. Empty for anything else.
    Bytes Hex(const char* section, const char* key) const {
        const std::string digits = Text(section, key);
        Bytes bytes(digits.size());
        size_t size = 0;
        const bool valid =
            !digits.empty() && OPENSSL_hexstr2buf_ex(bytes.data(), bytes.size(), &size, digits.c_str(), ':');
        bytes.resize(valid ? size : 0);
        return bytes;
    }

    // A relative path starts in the file's own folder.
    std::string Path(const char* section, const char* key) const {
        const std::string path = Text(section, key);
        const bool asItIs = path.empty() || path.starts_with('\\') || path.find(':') != path.npos;
        return asItIs ? path : path_.substr(0, path_.rfind('\\') + 1) + path;
    }

private:
    std::string path_;
};

// Empty when it cannot be read, or does not fit a field of that size with its terminator.
std::string ReadKeyFile(const std::string& path, size_t fieldSize) {
    const std::unique_ptr<FILE, decltype(&fclose)> file(fopen(path.c_str(), "r"), fclose);
    std::string text(fieldSize, '\0');
    const size_t length = file ? fread(text.data(), 1, text.size(), file.get()) : 0;
    return text.substr(0, length < fieldSize ? length : 0);
}

Account ReadAccount(const IniFile& file, const std::string& section) {
    const char* const name = section.c_str();
    return {.name = section.substr(kAccountPrefix.size()),
            .rights = file.Number(name, "rights", 0),
            .text = file.Text(name, "text"),
            .salt = file.Hex(name, "salt"),
            .passwordHash = file.Hex(name, "key"),
            .certificateHash = file.Hex(name, "certificate"),
            .upn = file.Text(name, "upn")};
}

bool IsSound(const Account& account) {
    const bool hasPassword = !account.salt.empty() && account.passwordHash.size() == SHA256_DIGEST_LENGTH;
    return hasPassword || (account.passwordHash.empty() && account.certificateHash.size() == SHA256_DIGEST_LENGTH);
}

template <class Matches>
const Account* Find(const std::vector<Account>& accounts, Matches matches) {
    const auto found = std::ranges::find_if(accounts, matches);
    return found == accounts.end() ? nullptr : &*found;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    return !a.empty() && a.size() == b.size() && _strnicmp(a.data(), b.data(), a.size()) == 0;
}

uint32_t Database::Load(const std::string& path) {
    const IniFile file(path);
    const std::vector<std::string> sections = path.empty() ? std::vector<std::string>() : file.Sections();
    if (sections.empty())
        return KVR_ERR_DB_LOGON;

    for (const std::string& name : Split(file.Text("group", "servers"), ',')) {
        if (name.size() >= KVR_NAME_SIZE)
            return KVR_ERR_DB_TABLE;
        std::ranges::copy(name, servers.emplace_back().begin());
    }
    for (const std::string& section : sections) {
        if (section.starts_with(kAccountPrefix))
            accounts.push_back(ReadAccount(file, section));
    }
    id = file.Text("group", "id");
    publicKey = ReadKeyFile(file.Path("group", "public_key"), sizeof KvrSetup::publicKey);
    privateKey = ReadKeyFile(file.Path("group", "private_key"), sizeof KvrSetup::privateKey);
    logPath = file.Path("group", "log");
    iterations = static_cast<int>(file.Number("group", "iterations", kDefaultIterations));

    if (servers.empty())
        return KVR_ERR_DB_NO_SERVERS;
    if (publicKey.empty())
        return KVR_ERR_DB_NO_PUBLIC_KEY;
    const bool sound = !privateKey.empty() && iterations > 0 && std::ranges::all_of(accounts, IsSound) &&
                       (id.empty() || id.size() == sizeof KvrSetup::serverId);
    return sound ? 0 : KVR_ERR_DB_TABLE;
}

const Account* Database::ByName(std::string_view name) const {
    return Find(accounts, [&](const Account& account) { return SameName(account.name, name); });
}

const Account* Database::ByUpn(std::string_view upn) const {
    return Find(accounts, [&](const Account& account) { return SameName(account.upn, upn); });
}

const Account* Database::ByCertificate(const uint8_t* der) const {
    // Only the certificate says how long it is: a sequence, with two length bytes.
    constexpr uint8_t kStart[] = {0x30, 0x82};
    if (!std::equal(std::begin(kStart), std::end(kStart), der))
        return nullptr;
    uint8_t hash[SHA256_DIGEST_LENGTH];
    SHA256(der, sizeof kStart + sizeof(uint16_t) + MAKEWORD(der[3], der[2]), hash);
    return Find(accounts, [&](const Account& account) { return std::ranges::equal(account.certificateHash, hash); });
}

const Account* Database::Authenticate(std::string_view name, std::string_view password) const {
    // An unknown name costs the same work, so that the time taken does not tell which names exist.
    const Account* const account = ByName(name);
    const bool hasPassword = account && !account->passwordHash.empty();
    const Bytes salt = hasPassword ? account->salt : Bytes(sizeof(uint64_t));
    uint8_t hash[SHA256_DIGEST_LENGTH];
    const bool hashed = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof hash, hash);
    return hashed && hasPassword && CRYPTO_memcmp(hash, account->passwordHash.data(), sizeof hash) == 0 ? account
                                                                                                        : nullptr;
}

}  // namespace amlib
