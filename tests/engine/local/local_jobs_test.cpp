#include <gtest/gtest.h>

#include <atomic>

#include "engine/local/delete_job.h"
#include "engine/local/delete_walk.h"
#include "engine/local/run_job.h"
#include "fixtures/file_fixtures.h"
#include "support/files.h"
#include "support/wait.h"

namespace qov::test {
namespace {

constexpr DeleteFlags kFiles = DeleteFlag::Files;
constexpr DeleteFlags kTrees = {DeleteFlag::Files, DeleteFlag::Folder};

class LocalJobs : public testing::Test {
protected:
    JobDone Done() {
        ended = false;
        return [this](QovResult value, DWORD) {
            result = value;
            ended = true;
        };
    }

    QovResult Await() {
        EXPECT_TRUE(WaitUntil([&] { return ended.load(); }));
        return result;
    }

    QovResult Delete(const std::string& path, DeleteFlags flags) {
        QovDeleteJob job;
        EXPECT_EQ(job.QovStartDeleteJob({0, flags, dir / path}, kOwnIdentity, {}, Done()), 0u);
        return Await();
    }

    TempDir dir;
    std::atomic<bool> ended;
    std::atomic<QovResult> result = QovResult::InternalError;
};

TEST_F(LocalJobs, DeleteTakesWhatThePatternAndTheRulesAllow) {
    for (const char* name : {"a.htm", "page.html", "kept.htm", "sub\\b.htm"})
        dir.Write(name, "x");
    SetAttributes(dir / "kept.htm", FileAttribute::ReadOnly);

    EXPECT_EQ(Delete("*.htm", kFiles), QovResult::Ok);
    EXPECT_EQ(dir.Contents(), (Tree{{"kept.htm", "x"}, {"page.html", "x"}, {"sub\\", ""}, {"sub\\b.htm", "x"}}));
    EXPECT_EQ(Delete("*.htm", kFiles | DeleteFlag::ReadOnlyFiles), QovResult::Ok);
    EXPECT_FALSE(dir.Has("kept.htm"));
}

TEST_F(LocalJobs, AProtectedFileIsKeptUnlessItsKindIsAllowed) {
    const struct {
        FileAttribute attribute;
        DeleteFlag allowed;
    } cases[] = {
        {FileAttribute::ReadOnly, DeleteFlag::ReadOnlyFiles},
        {FileAttribute::Hidden, DeleteFlag::HiddenFiles},
        {FileAttribute::System, DeleteFlag::SystemFiles},
    };
    for (const auto& [attribute, allowed] : cases) {
        const std::string file = dir.Write("f", "x");
        SetAttributes(file, attribute);
        EXPECT_EQ(Delete("f", kDeleteRules.without(allowed)), QovResult::Ok);
        EXPECT_TRUE(dir.Has("f")) << +static_cast<uint8_t>(attribute);
        EXPECT_EQ(Delete("f", kFiles | allowed), QovResult::Ok);
        EXPECT_FALSE(dir.Has("f")) << +static_cast<uint8_t>(attribute);
    }
}

TEST_F(LocalJobs, ADocumentIsOpenedThroughTheShellAndAwaited) {
    const std::string document = dir.Write("two words.bat", "@echo opened>" + dir / "proof");
    QovRunJob job;
    ASSERT_EQ(job.QovRunProgram({.flags = RunFlag::Hidden, .timeout = QovRunRequest::kWaitForever, .program = document},
                                kOwnIdentity, Done()),
              0u);
    EXPECT_EQ(Await(), QovResult::Ok);
    EXPECT_TRUE(dir.Has("proof"));
}

TEST_F(LocalJobs, DeleteRemovesATreeButNothingBehindALink) {
    for (const char* name : {"top\\a", "top\\sub\\deep\\b", "outside\\precious"})
        dir.Write(name, "x");
    dir.MakeFolder("top\\empty");
    EXPECT_EQ(Delete("top\\*.*", kTrees), QovResult::Ok);
    EXPECT_FALSE(dir.Has("top"));

    MakeLink(dir.MakeFolder("top"), "link", "../outside");
    MakeLink(dir.Path(), "named", "outside");
    EXPECT_EQ(Delete("top\\*.*", kTrees), QovResult::Ok);
    EXPECT_EQ(Delete("named\\*.*", kTrees), QovResult::Ok);
    EXPECT_EQ(dir.Read("outside\\precious"), "x");
}

// Deleting a link to a file would delete that file, so the link stays as a file that could not be deleted.
TEST_F(LocalJobs, DeleteLeavesALinkToAFileAndWhatItLeadsTo) {
    const struct {
        DeleteFlags flags;
        QovResult result;
    } cases[] = {{kTrees, QovResult::IoError}, {kTrees | DeleteFlag::Skip, QovResult::Ok}};
    dir.Write("outside\\precious", "x");
    MakeLink(dir.MakeFolder("top\\sub"), "linked", "../../outside/precious");
    for (const auto& [flags, result] : cases) {
        for (const char* name : {"top\\a", "top\\sub\\b"})
            dir.Write(name, "x");
        EXPECT_EQ(Delete("top\\*.*", flags), result);
        EXPECT_EQ(dir.Read("outside\\precious"), "x");
        EXPECT_EQ(dir.Read("top\\sub\\linked"), "x");
    }
    EXPECT_EQ(dir.Contents(), (Tree{{"outside\\", ""},
                                    {"outside\\precious", "x"},
                                    {"top\\", ""},
                                    {"top\\sub\\", ""},
                                    {"top\\sub\\linked", "x"}}));
}

TEST_F(LocalJobs, AFailedDeletionEndsTheJobUnlessFailuresAreIgnored) {
    dir.Write("a.stuck", "x");
    dir.Write("b", "x");
    const FileFault fault(FileOperation::Delete, ".stuck", ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Delete("*.*", kFiles), QovResult::IoError);
    EXPECT_EQ(Delete("*.*", kFiles | DeleteFlag::Skip), QovResult::Ok);
    EXPECT_EQ(dir.Contents(), (Tree{{"a.stuck", "x"}}));
}

TEST_F(LocalJobs, ASecondDeleteIsRefusedWhileOneRuns) {
    const DelRequest request{0, kFiles, dir.Write("a", "x")};
    std::atomic<bool> released = false;
    const FileFault hold(FileOperation::Delete, "a", [&](size_t&) {
        return WaitUntil([&] { return released.load(); }) ? ERROR_SUCCESS : ERROR_TIMEOUT;
    });
    QovDeleteJob job;
    ASSERT_EQ(job.QovStartDeleteJob(request, kOwnIdentity, {}, Done()), 0u);
    EXPECT_EQ(job.QovStartDeleteJob(request, kOwnIdentity, {}, Done()), DWORD{ERROR_BUSY});
    released = true;
    EXPECT_EQ(Await(), QovResult::Ok);
}

// A peer may answer a report with its next job before the first job's thread has ended. That job is taken, and the
// first one's report still comes.
TEST_F(LocalJobs, ADeleteThatComesWithTheLastOnesReportIsTaken) {
    const DelRequest first{0, kFiles, dir.Write("a", "x")}, next{0, kFiles, dir.Write("b", "x")};
    QovDeleteJob job;
    std::atomic<DWORD> started = ERROR_INVALID_FUNCTION;
    std::atomic<bool> nextEnded = false;
    const JobDone report = Done();
    const auto reportAfterNext = [&](QovResult result, DWORD error) {
        started = job.QovStartDeleteJob(next, kOwnIdentity, {}, [&](QovResult, DWORD) { nextEnded = true; });
        report(result, error);
    };
    ASSERT_EQ(job.QovStartDeleteJob(first, kOwnIdentity, {}, reportAfterNext), 0u);
    EXPECT_EQ(Await(), QovResult::Ok);
    EXPECT_EQ(started, 0u);
    EXPECT_TRUE(WaitUntil([&] { return nextEnded.load(); }));
    EXPECT_TRUE(dir.Contents().empty());
}

TEST_F(LocalJobs, ASkippedFolderKeepsAllBelowIt) {
    for (const char* name : {"top\\kept\\a", "top\\kept\\deep\\b", "top\\other\\c"})
        dir.Write(name, "x");
    DeleteWalk walk(dir / "top\\*.*", true, kOwnIdentity, {});
    do {
        if (walk.Folder().ends_with("kept\\"))
            walk.SkipFolder();
        while (walk.NextFile() == ERROR_SUCCESS)
            EXPECT_EQ(walk.DeleteCurrentFile(), 0u);
    } while (walk.QovDeleteTree() == ERROR_SUCCESS);
    EXPECT_TRUE(dir.Has("top\\kept\\a") && dir.Has("top\\kept\\deep\\b"));
    EXPECT_FALSE(dir.Has("top\\other"));
}

TEST_F(LocalJobs, RunWaitsForTheProgramOrItsTimeout) {
    QovRunJob job;
    QovRunRequest request{.flags = RunFlag::Hidden,
                          .timeout = QovRunRequest::kWaitForever,
                          .program = "%ComSpec% /c echo made>out.txt",
                          .directory = dir.Path()};
    ASSERT_EQ(job.QovRunProgram(request, kOwnIdentity, Done()), 0u);
    EXPECT_EQ(Await(), QovResult::Ok);
    EXPECT_EQ(dir.Read("out.txt"), "made\r\n");

    const WaitingProgram waiting;
    request = {.flags = RunFlag::Hidden, .timeout = 1, .program = waiting.commandLine};
    ASSERT_EQ(job.QovRunProgram(request, kOwnIdentity, Done()), 0u);
    EXPECT_EQ(Await(), QovResult::ProgramTimeout);

    // Nothing waits for it.
    request.timeout = QovRunRequest::kNoWait;
    ASSERT_EQ(job.QovRunProgram(request, kOwnIdentity, Done()), 0u);
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, QovResult::Ok);

    request.program = "no-such-program.exe";
    EXPECT_EQ(job.QovRunProgram(request, kOwnIdentity, Done()), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(ended);
}

TEST_F(LocalJobs, OnlyAnExistingFileThatIsNoProgramIsADocument) {
    EXPECT_TRUE(QovRunIsDocument(dir.Write("a.txt", "x"), kOwnIdentity));
    EXPECT_FALSE(QovRunIsDocument(dir.Write("a.Exe.txt", "x"), kOwnIdentity));
    EXPECT_FALSE(QovRunIsDocument(dir / "missing.txt", kOwnIdentity));
}

}  // namespace
}  // namespace qov::test
