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

TEST(Serve, SaysWhetherItRanAProgramOrRefused) {
    const TempDir temp;
    const struct {
        const char* rights;
        DWORD exitCode;
        const char* report;
    } cases[] = {
        {"read,write,run", 0, " started a job: cmd.exe /c rem\n"},
        {"read,write", 15, " asked to run cmd.exe /c rem: refused\n"},
    };
    for (const auto& [rights, exitCode, report] : cases) {
        const HostProcess host(rights);
        temp.Write("run.kjs", "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + host.Address() +
                                  "\"\nRUN \"cmd.exe /c rem\" /Timeout=60\nCONNECTEND\n");
        EXPECT_EQ(RunQovHost("script run.kjs", {}, temp.Path()).exitCode, exitCode) << rights;
        ASSERT_TRUE(host.WaitForLine("cmd.exe /c rem")) << rights;
        EXPECT_THAT(host.Output(), HasSubstr(report)) << rights;
        EXPECT_EQ(host.Output().find(" a job") == std::string::npos, exitCode != 0) << host.Output();
    }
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
