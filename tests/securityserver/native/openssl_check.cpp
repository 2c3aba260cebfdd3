// The server against the openssl command, which shares none of its code above the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/basics/scope_exit.h"
#include "securityserver/bare_service.h"

namespace qov::test {
namespace {

TEST(SecurityOpenssl, TheCommandsKeyWorksAndTheCommandRecoversTheChallenge) {
    std::string folder = std::filesystem::temp_directory_path() / "qov-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder.data()));
    const ScopeExit removeFolder([&] { std::filesystem::remove_all(folder); });
    const auto run = [&](const std::string& command) {
        return std::system(("cd '" + folder + "' && " + command).c_str());
    };
    const auto read = [&](const char* name) {
        std::ifstream file(folder + "/" + name);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };

    ASSERT_EQ(run("openssl genrsa -aes128 -passout pass:Qbzt -out key 2048 && "
                  "openssl rsa -in key -passin pass:Qbzt -pubout -out pub && "
                  "(head -c 1 /dev/zero; openssl rand 127) >secret && "
                  "openssl pkeyutl -encrypt -pubin -inkey pub -in secret -out challenge"),
              0);
    BareService server({.privateKey = read("key"), .passPhrase = "Qbzt"});
    const auto answer = server.Ask(KVR_CMD_LOGIN_LIST_PKI, ChallengePayload(AsBytes(read("challenge"))));
    ASSERT_EQ(answer.length, 1036u);

    std::ofstream(folder + "/proof") << AsText(answer.payload).substr(482, 256);
    EXPECT_EQ(run("openssl pkeyutl -verifyrecover -pubin -inkey pub -in proof | cmp - secret"), 0);
}

}  // namespace
}  // namespace qov::test
