#include <gmock/gmock.h>
#include <rurov.h>

#include <algorithm>

#include "support/files.h"
#include "support/process.h"

namespace qov::test {
namespace {

using testing::HasSubstr;

TEST(CommandLine, AMistakeGetsOneLineAndExitCode2) {
    const std::pair<const char*, const char*> kMistakes[] = {
        {"", "a command is missing"},
        {"fly", "unknown command fly"},
        {"serve --listen", "--listen needs a value"},
        {"serve --listen nowhere", "not an address"},
        {"serve --rights read,fly", "unknown right \"fly\""},
        {"serve --quickly", "unexpected option --quickly"},
    };
    for (const auto& [arguments, complaint] : kMistakes) {
        const Outcome outcome = RunQovHost(arguments);
        EXPECT_EQ(outcome.exitCode, 2u) << arguments;
        EXPECT_THAT(outcome.output, HasSubstr(complaint));
        EXPECT_EQ(std::ranges::count(outcome.output, '\n'), 1) << outcome.output;
    }
}

TEST(Serve, SaysWhenItsPortIsTaken) {
    const HostProcess first;
    const Outcome second = RunQovHost("serve --listen " + first.Address());
    EXPECT_EQ(second.exitCode, 1u);
    EXPECT_THAT(second.output, HasSubstr("cannot listen on " + first.Address()));
}

TEST(Serve, AnswersOnlyAPeerWithTheSameKey) {
    const HostProcess host;
    PxrAddress address;
    ASSERT_TRUE(PxrAddressFromEndpoint(host.Address().c_str(), &address));
    EXPECT_EQ(PxrProbe(&address), PXR_OK);

    const TempDir otherMachine;
    SetEnvironmentVariableA("RUROV_INI",
                            otherMachine.Write("rurov.ini", "[Transport]\nKeyFile=" + otherMachine / "key").c_str());
    EXPECT_EQ(PxrProbe(&address), PXR_NOT_PAIRED);

    otherMachine.Write("key", ReadWholeFile(std::getenv("APPDATA") + std::string("\\Qov\\rurov.key")).value());
    EXPECT_EQ(PxrProbe(&address), PXR_OK);
    SetEnvironmentVariableA("RUROV_INI", nullptr);
}

}  // namespace
}  // namespace qov::test
