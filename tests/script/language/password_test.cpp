#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <random>

#include "script/language/des.h"
#include "script/language/password_scrambler.h"

namespace qov {
namespace {

std::optional<std::string> Scramble(std::string_view text) {
    return PasswordScramble(text, PasswordDirection::Scramble, "01234567");
}

std::optional<std::string> Unscramble(std::string_view text) {
    return PasswordScramble(text, PasswordDirection::Unscramble, "01234567");
}

// Triple DES with one key three times is DES, and needs no legacy provider.
DesBytes EncipherWithOpenSsl(const DesBytes& key, const DesBytes& block) {
    const DesBytes keys[] = {key, key, key};
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    DesBytes output[2] = {};
    int length = 0;
    EVP_EncryptInit_ex(cipher.get(), EVP_des_ede3_ecb(), nullptr, keys[0].data(), nullptr);
    EVP_EncryptUpdate(cipher.get(), output[0].data(), &length, block.data(), sizeof block);
    return output[0];
}

TEST(ScriptLanguage, DesAgreesWithOpenSsl) {
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        DesBytes key, block;
        for (size_t i = 0; i < key.size(); ++i) {
            key[i] = static_cast<uint8_t>(random());
            block[i] = static_cast<uint8_t>(random());
        }
        const DesBytes enciphered = DesBlock(DesSetKey(key, false), block);
        ASSERT_EQ(enciphered, EncipherWithOpenSsl(key, block));
        ASSERT_EQ(DesBlock(DesSetKey(key, true), enciphered), block);
    }
}

TEST(ScriptLanguage, PasswordsKeepTheirStoredForm) {
    EXPECT_EQ(Scramble("secret"), "AA19188A018BDC445426E0C9B1A4A74F");
    EXPECT_EQ(Unscramble("aa19188a018bdc445426e0c9b1a4a74f"), "secret");
    EXPECT_EQ(Unscramble(*Scramble("sixteen letters!")), "sixteen letters!");
    EXPECT_EQ(Unscramble(*Scramble(" \ta b\t")), "a b");
    EXPECT_EQ(Unscramble(*Scramble("")), "");

    EXPECT_FALSE(Scramble("seventeen letters"));
    EXPECT_FALSE(Unscramble("AA19"));
    EXPECT_FALSE(Unscramble("AA19188A018BDC445426E0C9B1A4A74G"));
    EXPECT_FALSE(PasswordScramble("secret", PasswordDirection::Scramble, "short"));
}

TEST(ScriptLanguage, MaskHidesEverySpellingOfAPassword) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(CONNECT /LoginPassword="AB CD" /Name=x)", "CONNECT /LoginPassword=******** /Name=x"},
        {"CALL loginpassword=AB -LoginPassword=CD", "CALL loginpassword=******** -LoginPassword=********"},
        {R"(CONNECT Login"Password"=AB)", R"(CONNECT Login"Password"=********)"},
        {R"(CONNECT /LoginPassword = "AB)", "CONNECT /LoginPassword = ********"},
        {"COPY LoginPassword.txt LoginPassword", "COPY LoginPassword.txt LoginPassword"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ScriptMaskPassword(text), expected);
}

}  // namespace
}  // namespace qov
