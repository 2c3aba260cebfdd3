// Jobs in which nothing goes wrong but the rules have a say.
#include "common/basics/strings.h"
#include "engine/files/file.h"
#include "engine/job/incoming_file.h"
#include "engine/job/open_files.h"
#include "engine/job/target_name.h"
#include "engine/job/target_rules.h"
#include "job_fixture.h"
#include "support/random_bytes.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Runs whole jobs between a Host and a Guest, once in each direction: GetParam() is true where the
// Host sends. The tests then compare the trees, the reports and the messages on the wire.
class JobCopy : public JobFixture {};
INSTANTIATE_TEST_SUITE_P(, JobCopy, testing::Bool(), DirectionName);

TEST_P(JobCopy, BringsATreeWithItsTimesAndAttributes) {
    size_t total = 0;
    // The sizes add up to 2,770,338 bytes, which the WriteBlock reports must match exactly; the
    // empty file written later adds nothing.
    for (const size_t size : {0, 1, 4096, 4097, 262'144, 2'500'000}) {
        dir.Write("from\\sub\\deep\\" + std::to_string(size), RandomBytes(size));
        total += size;
    }
    dir.MakeFolder("from\\empty\\inner");
    SetWriteTime(dir.Write("from\\old", ""), MakeDate(1999));
    SetAttributes(dir / "from\\old", {FileAttribute::ReadOnly, FileAttribute::Archive});

    ASSERT_EQ(Run(JobFlag::Subfolders, "from\\*.*", "to\\new\\*.*"), QovResult::Ok);
    EXPECT_TRUE(ReadTree(dir / "to\\new") == From());
    EXPECT_EQ(EntryOf(dir / "to\\new\\old").dates.write, MakeDate(1999));
    EXPECT_EQ(EntryOf(dir / "to\\new\\old").attributes, EntryOf(dir / "from\\old").attributes);
    size_t reported = 0;
    for (const StatusMsg& report : rig.Reports(LogType::WriteBlock))
        reported += report.value;
    EXPECT_EQ(reported, total);
}

TEST_P(JobCopy, ReportsTheStepsOfAFileFromBothEnds) {
    ASSERT_EQ(Run({}, "from\\a.zip", "to\\b.*"), QovResult::FileNotFound);
    dir.Write("from\\a.zip", "abc");
    dir.MakeFolder("from\\without");
    ASSERT_EQ(Run(JobFlag::Subfolders, "from\\a.zip", "to\\b.*"), QovResult::Ok);

    std::vector<uint32_t> kinds;
    for (const StoredMsg& message : rig.heard) {
        const LogType kind = message.View().As<StatusMsg>().kind;
        if (kind != LogType::WriteBlock)
            kinds.push_back(static_cast<uint32_t>(kind));
    }
    EXPECT_THAT(kinds, testing::AnyOf(ElementsAre(1, 3, 2, 4, 7, 8), ElementsAre(1, 3, 2, 4, 8, 7)));
    const std::string sender = GetParam() ? "Host" : "Guest";
    const std::string receiver = GetParam() ? "Guest" : "Host";
    EXPECT_EQ(rig.Reports(LogType::ReadName).at(0).text, sender + ":\"" + dir / "from\\a.zip\"");
    EXPECT_EQ(rig.Reports(LogType::WriteName).at(0).text, receiver + ":\"" + dir / "to\\b.zip\"");
    EXPECT_EQ(Sender().wanted, Compression::None);
}

TEST_P(JobCopy, AnnouncesTheWholeSizeOfAHugeFile) {
    // 4 GiB and 5 bytes, which a size cut to 32 bits would show as 5. Setting the end makes the
    // length without writing data, and SkipExisting with a target in place avoids sending it.
    constexpr uint64_t kSize = 0x1'0000'0005;
    File sparse;
    ASSERT_EQ(KJFileCreate(dir / "from\\huge", sparse, kOwnIdentity), 0u);
    ASSERT_EQ(KJFileSeek(sparse, kSize), 0u);
    ASSERT_EQ(KJFileSetEnd(sparse), 0u);
    KJFileClose(sparse);
    dir.Write("to\\huge", "");
    EXPECT_EQ(Run(JobFlag::SkipExisting), QovResult::Ok);
    EXPECT_EQ(rig.Reports(LogType::ReadOpen).at(0).FileSize(), kSize);
}

// The file checksum counts each byte value in 32 bits, so the receiver does not miss 4 GiB of zeros that the test keeps
// from it, and the disk is spared them.
TEST(JobHugeFile, IsReadToItsEndAndMoved) {
    constexpr uint64_t kZeros = uint64_t{1} << 32;
    const TempDir dir;
    File sparse;
    ASSERT_EQ(KJFileCreate(dir / "huge", sparse, kOwnIdentity), 0u);
    ASSERT_EQ(KJFileSeek(sparse, kZeros), 0u);
    ASSERT_EQ(KJFileWrite(sparse, AsBytes("tail")), 0u);
    KJFileClose(sparse);

    JobRig rig;
    uint64_t withheld = 0;
    rig.tamper = [&](StoredMsg& message) {
        rig.wire.clear();
        // Empties the data messages until 2^32 bytes are withheld. A message has to end exactly
        // there, which the check of withheld below proves, or some of the tail would be lost with
        // the zeros.
        if (message.code == FTMSG_FILE_DATA && withheld < kZeros)
            withheld += std::exchange(message.body, {}).size();
    };
    rig.Start(JobFlag::DeleteSource, dir / "huge", dir / "moved");
    EXPECT_EQ(rig.Result().result, QovResult::Ok);
    EXPECT_EQ(withheld, kZeros);
    EXPECT_FALSE(dir.Has("huge"));
    EXPECT_EQ(dir.Read("moved"), "tail");
}

TEST_P(JobCopy, LeavesOutWhatThePatternTheDateAndTheAttributesExclude) {
    // Four of these fail one condition each: page.html the pattern, old.htm the date, .hidden.htm
    // its attribute and sub\deep.htm the missing Subfolders flag.
    for (const char* name : {"new.htm", "page.html", "old.htm", ".hidden.htm", "sub\\deep.htm"})
        SetWriteTime(dir.Write(std::string("from\\") + name, "x"), MakeDate(2020, 16));
    // Written at 12:30 on the day of the limit and still left out, so a file has to be later by
    // day, not just by hour.
    SetWriteTime(dir / "from\\old.htm", MakeDate(2020, 15));
    SetAttributes(dir / "from\\.hidden.htm", FileAttribute::Hidden);
    rig.Start(Directed({}), dir / "from\\*.htm", dir / "to\\", {.day = 15, .month = 6, .year = 2020});
    EXPECT_EQ(rig.Result().result, QovResult::Ok);
    EXPECT_EQ(To(), (Tree{{"new.htm", "x"}}));
}

TEST_P(JobCopy, LeavesOutWhatAKilledReceiverLeft) {
    // It takes both the temporary name and the partial date to be passed over in silence; the next
    // file has such a name but an ordinary date, and is copied.
    SetWriteTime(dir.Write("from\\6B2FE3D5.TMP", "half a file"), kPartialDate);
    SetWriteTime(dir.Write("from\\6B2FE3D6.TMP", "the user's"), MakeDate(2020));
    // A partial file that waits to be completed is no whole one either, but the job says that it left it out.
    SetWriteTime(dir.Write("from\\partial.TMP", "kept to be completed"), kPartialDate);
    EXPECT_EQ(Run({}), QovResult::SkippingFile);
    EXPECT_EQ(To(), (Tree{{"6B2FE3D6.TMP", "the user's"}}));
}

TEST_P(JobCopy, UpdateOnlyGoesOnBehindAMissingFile) {
    for (const char* name : {"a", "b", "c", "sub\\d", "sub\\e"})
        dir.Write(std::string("from\\") + name, "new");
    dir.Write("to\\b", "old");
    EXPECT_EQ(Run(kMove | JobFlag::UpdateOnly), QovResult::Ok);
    EXPECT_EQ(To(), (Tree{{"b", "new"}}));
    // Left are a, c, the folder sub and the two files in it; b alone had a target to update and
    // was moved.
    EXPECT_THAT(From(), SizeIs(5));
    EXPECT_THAT(rig.Reports(LogType::FolderMissing), SizeIs(1));
}

TEST_P(JobCopy, AnswersHoldForOneFileOrForAll) {
    // Both files are written anew for each answer, as the round before may have replaced the
    // targets. The old content has 5 bytes and the new 3, so the size in a question shows which
    // file it describes.
    const auto questionsAfter = [&](AnswerMsg answer) {
        for (const char* name : {"a", "b"}) {
            dir.Write(std::string("from\\") + name, "new");
            dir.Write(std::string("to\\") + name, "older");
        }
        rig.questions.clear();
        rig.answer = answer;
        EXPECT_EQ(Run({}), QovResult::Ok);
        return rig.questions.size();
    };
    EXPECT_EQ(questionsAfter({.action = AnswerFlag::Skip}), 2u);
    EXPECT_EQ(dir.Read("to\\b"), "older");
    EXPECT_EQ(rig.Await(FTMSG_QUESTION).View().As<QuestionMsg>().existing.size, 5u);
    EXPECT_EQ(questionsAfter({.rules = kOverwriteAll}), 2u);
    EXPECT_EQ(To(), From());
    EXPECT_EQ(questionsAfter({.action = AnswerFlag::AllFiles, .rules = kOverwriteAll}), 1u);
    EXPECT_EQ(To(), From());
}

TEST_P(JobCopy, WaitsForAFileThatAnotherJobHolds) {
    // The second path differs from the target's name in case and must still count as the same
    // file.
    const struct {
        std::string path;
        LogType report;
    } cases[] = {{dir.Write("from\\a", "x"), LogType::LockedForRead}, {dir / "TO\\A", LogType::LockedForWrite}};
    for (const auto& c : cases) {
        OpenFileClaim other = OpenFileClaim::FTOpenFileAdd(c.path, FileUse::Reading);
        Start(kOverwrite);
        rig.RunUntil([&] { return !rig.Reports(c.report).empty(); });
        EXPECT_FALSE(OpenFileClaim::FTOpenFileAdd(c.path, FileUse::Reading));
        other.FTOpenFileRemove();
        EXPECT_EQ(rig.Result().result, QovResult::Ok);
        EXPECT_EQ(To(), From());
    }
}

TEST_P(JobCopy, MoveTakesTheTreeButDoesNotEnterLinks) {
    dir.Write("from\\sub\\a", "x");
    dir.MakeFolder("from\\empty");
    SetAttributes(dir.Write("from\\locked", "x"), FileAttribute::ReadOnly);
    const Tree tree = From();
    EXPECT_EQ(Run(kMove), QovResult::Ok);
    EXPECT_EQ(To(), tree);
    EXPECT_FALSE(dir.Has("from"));

    dir.Write("outside\\precious", "x");
    // One link leads to a folder and one to a file. Following them would copy what lies outside
    // the tree and, in a move, delete it there; both have to be reported as skipped and left in
    // place.
    MakeLink(dir.MakeFolder("from"), "link", "../outside");
    MakeLink(dir / "from", "linked", "../outside/precious");
    EXPECT_EQ(Run(kMove), QovResult::Ok);
    EXPECT_EQ(dir.Read("from\\link\\precious"), "x");
    EXPECT_EQ(dir.Read("outside\\precious"), "x");
    EXPECT_EQ(dir.Read("from\\linked"), "x");
    EXPECT_THAT(rig.Reports(LogType::FileSkipped), SizeIs(2));
}

TEST_P(JobCopy, MoveAsksBeforeItOverwritesWhatItHasJustMoved) {
    // Each file contains its own path, which shows later where a target came from. a.doc and a.txt
    // both become a.bak, so the second must raise the question. The two b.bak were there before
    // the job and are replaced without one.
    for (const char* name :
         {"from\\a.doc", "from\\a.txt", "from\\b.txt", "from\\sub\\b.txt", "to\\b.bak", "to\\sub\\b.bak"})
        dir.Write(name, name);
    EXPECT_EQ(Run(kMove, "from\\*.*", "to\\*.bak"), QovResult::Ok);
    EXPECT_THAT(Questions(), ElementsAre(QovResult::FileExists));
    EXPECT_EQ(From(), (Tree{{"a.txt", "from\\a.txt"}}));
    EXPECT_EQ(dir.Read("to\\a.bak"), "from\\a.doc");
}

TEST_P(JobCopy, MoveLosesNoFileWhoseNameLooksLikeAVariable) {
    SetEnvironmentVariableA("QOV_NAME", "plain");
    // Expanded, these names would become plain.txt and plain\a.txt, which exist as well, so one of
    // each pair could overwrite the other while the move deletes both sources.
    const Tree lookAlikes{{"%QOV_NAME%.txt", "1"}, {"%QOV_NAME%\\", ""}, {"%QOV_NAME%\\a.txt", "2"}};
    dir.Write("from\\%QOV_NAME%.txt", "1");
    dir.Write("from\\%QOV_NAME%\\a.txt", "2");
    for (const std::string name : {"plain.txt", "plain\\a.txt", "a%20b%20c.txt"})
        dir.Write("from\\" + name, name);
    Tree expected = From();
    Run(kMove);

    // Only a Host expands the names that it is sent.
    if (!GetParam()) {
        // The Host receives here: the look-alikes must stay at the source, and they are not
        // expected at the target.
        EXPECT_EQ(From(), lookAlikes);
        std::erase_if(expected, [&](const auto& item) { return lookAlikes.contains(item.first); });
    }
    EXPECT_EQ(To(), expected);
}

TEST_P(JobCopy, SynchronizeKeepsTheNewerFile) {
    for (const auto& [name, year] : {std::pair("newer", 2021), {"older", 2019}, {"same", 2020}}) {
        SetWriteTime(dir.Write(std::string("from\\") + name, "from"), MakeDate(static_cast<uint16_t>(year)));
        SetWriteTime(dir.Write(std::string("to\\") + name, "here"), MakeDate(2020));
    }
    // The job that runs the other way is reading this one.
    const OpenFileClaim other = OpenFileClaim::FTOpenFileAdd(dir / "to\\same", FileUse::Reading);
    // The file called same has to be ruled out by its date before the job needs to claim it, or
    // the job would wait for the claim held above.
    EXPECT_EQ(Run(kOverwrite | JobFlag::CompareTimes), QovResult::Ok);
    EXPECT_EQ(To(), (Tree{{"newer", "from"}, {"older", "here"}, {"same", "here"}}));
}

TEST_P(JobCopy, DeltaRebuildsEveryKindOfEdit) {
    constexpr size_t kB = kBlockSize;
    const std::string old = RandomBytes(600 * kB + 100);
    std::string scattered = old;
    // Goes from the back so that one insertion does not shift the offsets of those still to come.
    // Blocks 590 down to 10 in steps of 10 make 59 single bytes.
    for (size_t block = 590; block > 0; block -= 10)
        scattered.insert(block * kB, "+");
    const struct {
        const char* name;
        std::string content;
        // What has to be sent because no old block matches. Deleting the first byte of the second
        // block spoils that block alone, leaving kB - 1 bytes. Appending changes the short last
        // block, so its 100 bytes go again with the 4 new ones. A swap costs nothing, since blocks
        // are found wherever they have moved.
        size_t literalBytes;
    } edits[] = {
        {"none", old, 0},
        {"insert", scattered, 59},
        {"delete", old.substr(0, kB) + old.substr(kB + 1), kB - 1},
        {"append", old + "tail", 104},
        {"cut at a block", old.substr(0, 8 * kB), 0},
        {"cut off a block", old.substr(0, 8 * kB + 3), 3},
        {"swap", old.substr(kB, kB) + old.substr(0, kB) + old.substr(2 * kB), 0},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        SetWriteTime(dir.Write("from\\a", edit.content), MakeDate(2005));
        SetAttributes(dir.Write("to\\a", old), FileAttribute::ReadOnly);
        rig.wire.clear();
        EXPECT_EQ(Run(kDelta), QovResult::Ok);
        EXPECT_TRUE(To() == From());
        EXPECT_EQ(EntryOf(dir / "to\\a").dates.write, MakeDate(2005));
        EXPECT_EQ(EntryOf(dir / "to\\a").attributes, EntryOf(dir / "from\\a").attributes);
        EXPECT_EQ(rig.Bytes(FTMSG_DELTA_DATA), edit.literalBytes);
        EXPECT_EQ(rig.Count(FTMSG_FILE_DATA), 0u);
    }
}

TEST_P(JobCopy, DeltaTakesNoExistingFileForItsTemporaryOne) {
    dir.Write("from\\a", RandomBytes(2 * kBlockSize));
    dir.Write("to\\a", RandomBytes(kBlockSize));
    // Occupies the names made from the clock for 30 seconds from now, so that the job meets a
    // taken one whichever of these seconds it runs in.
    for (uint32_t second = 0; second < 30; ++second)
        dir.Write(Format("to\\%7.7X.TMP", static_cast<uint32_t>(QovTime()) + second), "somebody's");
    Tree expected = To();
    expected["a"] = From()["a"];
    EXPECT_EQ(Run(kDelta), QovResult::Ok);
    EXPECT_TRUE(To() == expected);
    // Both files start with the same random bytes, so the first block is reused and just the
    // second is sent, which shows that a rebuild took place.
    EXPECT_EQ(rig.Bytes(FTMSG_DELTA_DATA), kBlockSize);
}

// A clone's second job runs from the clone's target, here "from", and asks about its source, here "to".
TEST_P(JobCopy, PurgeDeletesOnlyWhatTheOtherSideLacks) {
    for (const char* name : {"from\\both", "to\\both", "from\\extra", "from\\gone\\deep\\extra", "outside\\precious"})
        dir.Write(name, "x");
    for (const char* name : {"from\\empty", "to\\empty"})
        dir.MakeFolder(name);
    MakeLink(dir / "from", "link", "../outside");
    MakeLink(dir / "from", "linked", "../outside/precious");
    // A temporary file that a running job claims must survive the purge, though the other side has
    // none of that name.
    const OpenFileClaim running = OpenFileClaim::FTOpenFileAdd(dir.Write("from\\1.TMP", "x"), FileUse::Temporary);
    // The side that is merely asked what it holds changes nothing and so needs no right to write.
    Receiver().granted.rights.clear(Right::Write);
    const Tree other = To();

    EXPECT_EQ(Run(kPurge), QovResult::Ok);
    for (const char* name : {"both", "empty", "1.TMP", "link\\precious", "linked"})
        EXPECT_TRUE(dir.Has(std::string("from\\") + name)) << name;
    EXPECT_FALSE(dir.Has("from\\extra") || dir.Has("from\\gone"));
    EXPECT_EQ(To(), other);
}

TEST_P(JobCopy, PurgeOfSomeFilesLeavesTheOthers) {
    // Patterns as the clone had them; the purge swaps the two. The clone's source holds just
    // a1.txt. For a*.txt to *.*, a2.txt goes, but b.txt stays because that clone could not have
    // made it. For *.txt to *.bak, a1.bak stays as the counterpart of a1.txt, and a2.bak goes. A
    // single named file that the source lacks purges nothing.
    const struct {
        const char *cloneSource, *cloneTarget;
        std::vector<std::string> purged;
    } cases[] = {{"a*.txt", "*.*", {"a2.txt"}},
                 {"*.txt", "*.*", {"a2.txt", "b.txt"}},
                 {"*.txt", "*.bak", {"a2.bak"}},
                 {"*.*", "*.bak", {}},
                 {"*", "*.bak", {}},
                 {"a2.txt", "a2.txt", {}}};
    dir.Write("to\\a1.txt", "x");
    for (const auto& c : cases) {
        for (const char* name : {"a1.txt", "a2.txt", "b.txt", "a1.bak", "a2.bak", "photo.jpg"})
            dir.Write(std::string("from\\") + name, "x");
        Tree expected = From();
        for (const std::string& name : c.purged)
            expected.erase(name);
        EXPECT_EQ(Run(kPurge, std::string("from\\") + c.cloneTarget, std::string("to\\") + c.cloneSource),
                  QovResult::Ok);
        EXPECT_EQ(From(), expected) << c.cloneSource << " to " << c.cloneTarget;
    }
}

// The arriving file dates from second 10 and the tolerance is 2. Seconds 11 and 8 count as equal,
// while 7 makes the arrival newer, so the overwrite rules decide. With equal times a difference in
// attributes still matters, but a target newer by a day is skipped whatever its attributes.
// SkipExisting wins over the overwrite flags, yet it does not protect a partial target, as it does
// a whole one of 1980.
TEST(JobRules, JudgeAnExistingTarget) {
    using enum JobFlag;
    constexpr FileAttributes kPlain = FileAttribute::Archive;
    const struct {
        JobFlags flags;
        FileAttributes attributes;
        QovDateTime written;
        QovResult verdict;
    } cases[] = {
        {{}, kPlain, {}, QovResult::FileExists},
        {OverwriteExisting, kPlain, {}, QovResult::Ok},
        {OverwriteExisting, FileAttribute::ReadOnly, {}, QovResult::ReadOnlyFile},
        {kOverwriteAll.without(OverwriteHidden), FileAttribute::Hidden, {}, QovResult::HiddenFile},
        {kOverwriteAll.without(OverwriteSystem), FileAttribute::System, {}, QovResult::SystemFile},
        {kOverwriteAll | SkipExisting, kPlain, {}, QovResult::SkippingFile},
        {SkipHidden, FileAttribute::Hidden, {}, QovResult::SkippingFile},
        {kOverwriteAll | SkipHidden, FileAttribute::System, {}, QovResult::Ok},
        {CompareTimes, kPlain, MakeDate(2020, 15, 11), QovResult::SkippedTimestamp},
        {CompareTimes, kPlain, MakeDate(2020, 15, 8), QovResult::SkippedTimestamp},
        {CompareTimes, FileAttribute::Hidden, MakeDate(2020, 15, 11), QovResult::AttributesDiffer},
        {CompareTimes, kPlain, MakeDate(2020, 15, 7), QovResult::FileExists},
        {CompareTimes, FileAttribute::Hidden, MakeDate(2020, 16), QovResult::SkippedTimestamp},
        {SkipExisting, kPlain, kPartialDate, QovResult::Ok},
        {SkipExisting, kPlain, {.day = 1, .month = 1, .year = 1980}, QovResult::SkippingFile},
        {{}, kPlain, kPartialDate, QovResult::FileExists},
    };
    for (const auto& c : cases) {
        const FileBeginMsg incoming{c.flags, 5, kPlain, {.write = MakeDate(2020, 15, 10)}};
        EXPECT_EQ(JudgeExistingTarget(incoming, {{.write = c.written}, c.attributes, 5}, 2), c.verdict) << &c - cases;
    }

    // A partial file is older than every whole one.
    const FileDates undated{.write = {.day = 1, .month = 1, .year = 1980}};
    const FileDates partial{.write = kPartialDate};
    const JobFlags sync = {CompareTimes, OverwriteExisting};
    // The partial target gives way even to a file of 1980, and with the roles exchanged the
    // partial file does not replace the whole one.
    EXPECT_EQ(JudgeExistingTarget({sync, 5, kPlain, undated}, {partial, kPlain, 3}, 2), QovResult::Ok);
    EXPECT_EQ(JudgeExistingTarget({sync, 3, kPlain, partial}, {undated, kPlain, 5}, 2), QovResult::SkippedTimestamp);
}

TEST(JobRules, NameTheTarget) {
    // The star takes the name up to its last dot, so *.bak makes a.b.bak of a.b.c. With a source
    // that has no extension, b.* gives b, without a dot. A target that differs just in case leaves
    // the source's spelling.
    const struct {
        const char *target, *source, *name;
    } cases[] = {{"", "a.txt", "a.txt"},     {".", "a.txt", "a.txt"},       {"*", "a.txt", "a.txt"},
                 {"a*.*", "a.txt", "a.txt"}, {"*.bak", "a.b.c", "a.b.bak"}, {"b.*", "a.txt", "b.txt"},
                 {"b.*", "a", "b"},          {"A.TXT", "a.txt", "a.txt"},   {"b", "a.txt", "b"}};
    for (const auto& c : cases) {
        const NameMapping names("a*.*", c.target);
        EXPECT_EQ(names.Apply(c.source), c.name) << c.target;
        // CouldGive has to agree with Apply: a name that the mapping makes must be recognized as
        // one of its own.
        EXPECT_TRUE(names.CouldGive(c.name)) << c.target;
    }
}

}  // namespace
}  // namespace qov::test
