// The program that docs/embedding.md shows.
#include <gmock/gmock.h>

#include "support/files.h"
#include "support/process.h"

namespace qov::test {
namespace {

TEST(Embedding, TheSmallestHostRunsStatementsUpToTheFirstFailure) {
    const TempDir temp;
    temp.Write("a\\one.txt", "one");
    const auto run = [&](const std::string& statements) {
        ChildProcess host(BuildPath("tests\\smallest.exe"), R"("CONNECT /Mode=Guest" )" + statements, {}, temp.Path());
        return Outcome{host.Wait().value(), host.Output()};
    };

    EXPECT_EQ(run(R"("COPY a\*.* b\*.*")").exitCode, 0u);
    EXPECT_EQ(temp.Read("b\\one.txt"), "one");

    const Outcome failed = run(R"("COPY a\none.txt b\*.*" "COPY a\*.* c\*.*")");
    EXPECT_EQ(failed.exitCode, 35u);
    EXPECT_THAT(failed.output, testing::EndsWith("b\\*.*: File does not exist\n"));
    EXPECT_FALSE(temp.Has("c"));
}

}  // namespace
}  // namespace qov::test
