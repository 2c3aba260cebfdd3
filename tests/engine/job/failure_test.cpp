// No source goes before its copy is whole, a delta transfer that fails leaves the old target, and no failure passes
// for success.
#include "engine/files/names.h"
#include "engine/files/volumes.h"
#include "engine/job/incoming_file.h"
#include "engine/job/open_files.h"
#include "engine/util/path.h"
#include "job_fixture.h"
#include "support/random_bytes.h"

namespace qov::test {
namespace {

constexpr JobFlags kSync = kOverwriteAll | JobFlag::CompareTimes;

using testing::ElementsAre;
using testing::IsEmpty;

constexpr size_t kSize = 3'000'000;

class JobFailure : public JobFixture {
protected:
    void WriteSource() { SetWriteTime(dir.Write("from\\a", content), MakeDate(2020)); }

    void WriteOldTarget() {
        SetWriteTime(dir.Write("to\\a", old), MakeDate(2010));
        SetAttributes(dir / "to\\a", FileAttribute::ReadOnly);
    }

    // For the next case of a table: a source, and the old target or none.
    void StartOver(bool withOldTarget) {
        if (dir.Has("to\\a")) {
            SetAttributes(dir / "to\\a", {});
            ASSERT_TRUE(DeleteFileA((dir / "to\\a").c_str()));
        }
        WriteSource();
        if (withOldTarget)
            WriteOldTarget();
    }

    void ExpectSourceKept() { EXPECT_TRUE(dir.Read("from\\a") == content); }

    // What a broken transfer leaves for crash recovery: the start of the file in the target's place, dated as partial.
    void ExpectKeptFrom(size_t kept) {
        EXPECT_TRUE(To() == (Tree{{"a", content.substr(0, kept)}}));
        EXPECT_EQ(EntryOf(dir / "to\\a").dates.write, kPartialDate);
    }

    // The next transfer sends only what was not kept.
    void ExpectTheNextMoveGoesOnFrom(size_t kept) {
        EXPECT_EQ(Run(kMove | kDelta), QovResult::Ok);
        EXPECT_LT(rig.Bytes(FTMSG_DELTA_DATA), kSize - kept + kBlockSize);
        ExpectMoved();
    }

    void ExpectOldTargetKept() {
        EXPECT_TRUE(To() == (Tree{{"a", old}}));
        EXPECT_EQ(EntryOf(dir / "to\\a").dates.write, MakeDate(2010));
        EXPECT_TRUE(EntryOf(dir / "to\\a").attributes.has(FileAttribute::ReadOnly));
    }

    void ExpectMoved() {
        EXPECT_TRUE(To() == (Tree{{"a", content}}));
        EXPECT_FALSE(dir.Has("from\\a"));
        EXPECT_THAT(Questions(), IsEmpty());
    }

    // Whatever lies beside the target is a temporary file that no later job takes for a file of the user's, even where
    // the kill lands inside a write to it, which dates it now.
    void ExpectOnlyLeftoversBesideTheTarget(FileOperation operation, std::string_view path, size_t moment) {
        for (const auto& [name, bytes] : To()) {
            if (name == "a")
                continue;
            EXPECT_TRUE(IsTempName(name)) << name;
            KJFileEntry left = EntryOf(dir / "to\\" + name);
            left.name = name;
            if (operation == FileOperation::Write && path == dir / "to\\" + name)
                left.dates.write = MakeDate(2030);
            EXPECT_TRUE(IsLeftover(left)) << name << " at moment " << moment;
        }
    }

    uint64_t ClusterSize() const {
        constexpr size_t kRootLength = 3;  // "C:\\"
        return KJDiskFreeSpace(dir.Path().substr(0, kRootLength), kOwnIdentity)->ClusterSize();
    }

    // What the room given is short of, or more than, what the new version needs in the old one's place.
    uint64_t Slack() const { return 4 * ClusterSize(); }

    // As the receiver sees it, the disk has room for about `bytes` more.
    FileFault::Fault RoomFor(uint64_t bytes) const {
        return [clusters = bytes / ClusterSize()](size_t& freeClusters) {
            freeClusters = std::min<size_t>(freeClusters, clusters);
            return DWORD{ERROR_SUCCESS};
        };
    }

    // Room for the new version in the old one's place, but not beside it.
    FileFault::Fault RoomInPlace() const { return RoomFor(kSize - old.size() + Slack()); }

    const std::string content = RandomBytes(kSize);
    const std::string old = content.substr(0, 100'000) + RandomBytes(100'000, 2);
};
INSTANTIATE_TEST_SUITE_P(, JobFailure, testing::Bool(), DirectionName);

TEST_P(JobFailure, AReadErrorKeepsTheSourceAndTheOldTarget) {
    WriteSource();
    {
        const FileFault fault(FileOperation::Read, "from\\a", FileFault::After(kSize / 2, ERROR_CRC));
        Run(kMove);
        EXPECT_THAT(To(), IsEmpty());
    }
    WriteOldTarget();
    const FileFault fault(FileOperation::Read, "from\\a", FileFault::After(kSize / 2, ERROR_CRC));
    Run(kMove | kDelta);
    ExpectOldTargetKept();
    ExpectSourceKept();
    EXPECT_THAT(Questions(), ElementsAre(QovResult::OpenReadError, QovResult::OpenReadError));
    EXPECT_EQ(rig.questions.at(0).systemError, DWORD{ERROR_CRC});
}

TEST_P(JobFailure, AFailingDiskKeepsTheSourceAndLeavesNoRemains) {
    WriteSource();
    const struct {
        FileOperation operation;
        FileFault::Fault fault;
        QovResult question;
    } cases[] = {
        {FileOperation::Write, FileFault::After(kSize / 2, ERROR_DISK_FULL), QovResult::DiskFull},
        {FileOperation::Write, FileFault::After(kSize - 1, ERROR_SUCCESS), QovResult::IoError},
        {FileOperation::Flush, FileFault::After(0, ERROR_CRC), QovResult::IoError},
        {FileOperation::Create, FileFault::After(0, ERROR_ACCESS_DENIED), QovResult::OpenWriteError},
    };
    for (const auto& c : cases) {
        const FileFault fault(c.operation, "\\to\\", c.fault);
        rig.questions.clear();
        Run(kMove);
        EXPECT_THAT(Questions(), ElementsAre(c.question));
        EXPECT_THAT(To(), IsEmpty());
        ExpectSourceKept();
    }
}

TEST_P(JobFailure, ARebuildThatFailsFallsBackToTheWholeFile) {
    // Once the rebuild is given up, its temporary file no longer takes the room.
    const auto once = [](DWORD error) {
        return [error, failed = false](size_t&) mutable { return std::exchange(failed, true) ? ERROR_SUCCESS : error; };
    };
    const struct {
        FileOperation operation;
        const char* path;
        FileFault::Fault fault;
    } cases[] = {{FileOperation::Create, ".TMP", [](size_t&) { return DWORD{ERROR_DISK_FULL}; }},
                 {FileOperation::Write, ".TMP", once(ERROR_DISK_FULL)},
                 {FileOperation::Move, "to\\a", once(ERROR_DISK_FULL)},
                 {FileOperation::Read, "to\\a", [](size_t&) { return DWORD{ERROR_DISK_FULL}; }}};
    for (const auto& c : cases) {
        WriteSource();
        WriteOldTarget();
        const FileFault fault(c.operation, c.path, c.fault);
        EXPECT_EQ(Run(kMove | kDelta), QovResult::Ok);
        ExpectMoved();
    }
}

TEST_P(JobFailure, ATargetThatCannotBeOverwrittenStaysAsItWas) {
    WriteSource();
    WriteOldTarget();
    // A folder that takes no new names.
    const FileFault noNewFile(FileOperation::Create, "\\to\\", ERROR_ACCESS_DENIED);
    const FileFault noNewName(FileOperation::Move, "\\to\\", ERROR_ACCESS_DENIED);
    Run(kMove | kDelta);
    EXPECT_THAT(Questions(), ElementsAre(QovResult::OpenWriteError));
    ExpectOldTargetKept();
    ExpectSourceKept();
}

TEST_P(JobFailure, DamageOnTheWayIsNoticed) {
    WriteSource();
    FTMsgCode damaged = FTMSG_FILE_DATA;
    rig.tamper = [&](StoredMsg& message) {
        if (message.code == damaged)
            message.body[0] = 0;
    };
    Run(kMove);
    EXPECT_THAT(Questions(), ElementsAre(QovResult::ChecksumMismatch));
    EXPECT_THAT(To(), IsEmpty());

    rig.questions.clear();
    WriteOldTarget();
    damaged = FTMSG_DELTA_DATA;
    Run(kMove | kDelta);
    EXPECT_EQ(rig.Count(FTMSG_DELTA_RETRY), 1u);
    ExpectMoved();
}

TEST_P(JobFailure, AChangeThatKeepsEveryBlockSignatureIsStillNoticed) {
    std::string changed(2 * kBlockSize, 'm');
    dir.Write("to\\a", changed);
    dir.Write("from\\a", changed.replace(1, 3, "nkn"));
    EXPECT_EQ(Run(kDelta), QovResult::Ok);
    EXPECT_EQ(rig.Count(FTMSG_DELTA_RETRY), 1u);
    EXPECT_TRUE(To() == From());
}

TEST_P(JobFailure, ACancelAtAnyPointKeepsTheSourceAndTheOldTarget) {
    WriteSource();
    const auto cancelAfter = [&](JobFlags flags, FTMsgCode code) {
        rig.wire.clear();
        Start(flags);
        rig.RunUntilPassed(code);
        rig.Command(FTMSG_CANCEL, SlotMsg{});
        EXPECT_EQ(rig.Result().result, QovResult::Cancelled);
        EXPECT_EQ(rig.Await(FTMSG_CANCEL_WAIT).View().As<CancelWaitMsg>().seconds, 30u);
        ExpectSourceKept();
    };
    for (const FTMsgCode code : {FTMSG_FILE_BEGIN, FTMSG_FILE_DATA}) {
        cancelAfter(kMove | JobFlag::CrashRecovery, code);
        EXPECT_THAT(To(), IsEmpty());
    }
    WriteOldTarget();
    for (const FTMsgCode code : {FTMSG_FILE_BEGIN, FTMSG_DELTA_SIGNATURES, FTMSG_DELTA_DATA}) {
        cancelAfter(kMove | kDelta | JobFlag::CrashRecovery, code);
        ExpectOldTargetKept();
    }
}

TEST_P(JobFailure, AnInterruptedFileStaysOnlyForCrashRecovery) {
    WriteSource();
    const auto interrupt = [&](JobFlags flags, FTMsgCode code, SessionEnd why) {
        JobRig link;
        link.Start(Directed(kMove | flags), dir / "from\\*.*", dir / "to\\*.*");
        link.RunUntilPassed(code, 100);
        link.guest.End(why);
        link.host.End(why);
        ExpectSourceKept();
    };
    interrupt({}, FTMSG_FILE_DATA, SessionEnd::LinkLost);
    interrupt(JobFlag::CrashRecovery, FTMSG_FILE_DATA, SessionEnd::HungUp);
    EXPECT_THAT(To(), IsEmpty());

    WriteOldTarget();
    interrupt({}, FTMSG_FILE_DATA, SessionEnd::LinkLost);
    interrupt(JobFlag::CrashRecovery, FTMSG_FILE_DATA, SessionEnd::HungUp);
    interrupt(JobFlag::CrashRecovery, FTMSG_FILE_DATA, SessionEnd::PeerLeft);
    interrupt(kDelta, FTMSG_DELTA_DATA, SessionEnd::LinkLost);
    interrupt(kDelta | JobFlag::CrashRecovery, FTMSG_DELTA_DATA, SessionEnd::HungUp);
    interrupt(kDelta | JobFlag::CrashRecovery, FTMSG_DELTA_DATA, SessionEnd::PeerLeft);
    ExpectOldTargetKept();

    size_t kept = 0;
    for (const auto& [flags, code] : {std::pair(JobFlags(), FTMSG_FILE_DATA), {kDelta, FTMSG_DELTA_DATA}}) {
        size_t flushes = 0;
        const FileFault counter(FileOperation::Flush, "\\to\\", [&](size_t&) {
            ++flushes;
            return DWORD{ERROR_SUCCESS};
        });
        interrupt(flags | JobFlag::CrashRecovery, code, SessionEnd::LinkLost);
        EXPECT_EQ(flushes, 1u);
        const size_t size = To()["a"].size();
        EXPECT_GT(size, std::exchange(kept, size));
        ExpectKeptFrom(kept);
    }
    ExpectTheNextMoveGoesOnFrom(kept);
}

// At each file operation of the receiver, the disk is as a kill just then would leave it: the target's name holds the
// old version, or nothing, until it holds the whole new one, dated as partial until it has its own date; and whatever
// else is there is a temporary file that no later job takes for a file of the user's, even when a write that the kill
// cut short dated it now.
TEST_P(JobFailure, WhatAKilledProcessWouldLeaveIsNeverTheNewerFile) {
    const struct {
        const char* name;
        JobFlags flags;
        bool hasOldTarget;
        bool inPlace = false;  // the disk holds the new version only in the old one's place
    } cases[] = {
        {"copy", JobFlag::CrashRecovery, false},
        {"move", kMove, false},
        {"overwrite", kOverwrite | JobFlag::CrashRecovery, true},
        {"move over", kMove, true},
        {"delta", kDelta | JobFlag::CrashRecovery, true},
        {"synchronize", kSync | JobFlag::CrashRecovery, true},
        {"overwrite in place", kOverwrite | JobFlag::CrashRecovery, true, true},
        {"move over in place", kMove, true, true},
        {"delta in place", kDelta | JobFlag::CrashRecovery, true, true},
    };
    const std::string target = dir / "to\\a";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(c.hasOldTarget);

        bool whole = false;
        bool setAside = false;
        size_t moments = 0;
        std::optional<FileFault> room;
        if (c.inPlace)
            room.emplace(FileOperation::FreeSpace, "", RoomInPlace());
        const FileWatch watch([&](FileOperation operation, std::string_view path) {
            if (path.find("\\to\\") == path.npos)
                return;
            ++moments;
            const std::optional<std::string> found = ReadWholeFile(target);
            const auto dated = [&](const QovDateTime& date) { return EntryOf(target).dates.write == date; };
            const bool isNew = found == content && (dated(MakeDate(2020)) || dated(kPartialDate));
            whole = whole || isNew;
            // Without room for both, the old version has to go before the new one can be written.
            // A file that is open for writing cannot be read, but it is there.
            const bool absent = !Exists(target);
            setAside = setAside || (c.hasOldTarget && absent);
            const bool asBefore =
                c.hasOldTarget ? (found == old && dated(MakeDate(2010))) || (c.inPlace && absent) : absent;
            EXPECT_TRUE(whole ? isNew : asBefore) << "at moment " << moments;

            // Until the new version takes the name, with its own date.
            if (path != target)
                ExpectOnlyLeftoversBesideTheTarget(operation, path, moments);
        });
        EXPECT_EQ(Run(c.flags), QovResult::Ok);
        EXPECT_GT(moments, 10u);
        EXPECT_EQ(setAside, c.inPlace);
        EXPECT_TRUE(To() == (Tree{{"a", content}}));
        EXPECT_EQ(EntryOf(target).dates.write, MakeDate(2020));
        EXPECT_FALSE(EntryOf(target).attributes.hasAny(kUnfinishedMark));
    }
}

// A kill often lands inside a write, which dates the file now. What it would leave is put in a folder of its own, for
// each kind of job to find later.
TEST_P(JobFailure, WhatAKillInsideAWriteLeavesIsNeverSentOn) {
    constexpr JobFlags kClone = kOverwriteAll | JobFlag::IncludeHidden | JobFlag::Subfolders;
    const JobFlags verbs[] = {kOverwrite, kMove, kOverwriteAll | JobFlag::CompareTimes, kClone};
    for (const bool hasOldTarget : {false, true}) {
        StartOver(hasOldTarget);
        const std::string left = hasOldTarget ? "left over\\" : "left new\\";
        dir.MakeFolder(left);
        size_t writes = 0;
        {
            const FileWatch watch([&](FileOperation operation, std::string_view path) {
                const std::string name(QovPathSplitFile(path).file);
                if (operation != FileOperation::Write || !IsTempName(name) || ++writes != 2)
                    return;
                const std::string copy = dir.Write(left + name, content.substr(0, kSize / 3));
                SetAttributes(copy, EntryOf(std::string(path)).attributes);
                SetWriteTime(copy, MakeDate(2030));
            });
            EXPECT_EQ(Run(kOverwrite), QovResult::Ok);
        }
        ASSERT_EQ(ReadTree(dir / left).size(), 1u);
        for (const JobFlags verb : verbs) {
            EXPECT_EQ(Run(verb, left + "*.*", "elsewhere\\*.*"), QovResult::Ok);
            EXPECT_FALSE(dir.Has("elsewhere"));
            EXPECT_EQ(ReadTree(dir / left).size(), 1u);
        }
    }
}

TEST_P(JobFailure, AVersionThatFitsNowhereLeavesTheOldOneAsItWas) {
    for (const JobFlags flags : {kOverwrite, kDelta, kMove}) {
        StartOver(true);
        rig.questions.clear();
        const FileFault full(FileOperation::FreeSpace, "", RoomFor(kSize - old.size() - Slack()));
        Run(flags);
        EXPECT_THAT(Questions(), ElementsAre(QovResult::DiskFull));
        ExpectOldTargetKept();
        ExpectSourceKept();
    }

    // A rebuild that fills the disk half way.
    StartOver(true);
    rig.questions.clear();
    bool rebuilding = true;
    const FileFault full(FileOperation::FreeSpace, "", [&, small = RoomFor(kSize / 2)](size_t& freeClusters) {
        return rebuilding ? DWORD{ERROR_SUCCESS} : small(freeClusters);
    });
    const FileFault halfWay(FileOperation::Write, ".TMP", [&](size_t&) {
        rebuilding = false;
        return DWORD{ERROR_DISK_FULL};
    });
    Run(kDelta);
    EXPECT_FALSE(rebuilding);
    EXPECT_THAT(Questions(), ElementsAre(QovResult::DiskFull));
    ExpectOldTargetKept();
}

TEST_P(JobFailure, AVersionWrittenInPlaceTakesNoNameThatIsInUse) {
    StartOver(true);
    Tree expected{{"a", content}};
    for (uint32_t attempt = 0; attempt < 4; ++attempt) {
        const std::string path = KJFileTempName(dir / "to\\a", attempt);
        const std::string name(QovPathSplitFile(path).file);
        expected[name] = "someone's";
        dir.Write("to\\" + name, "someone's");
    }
    const FileFault room(FileOperation::FreeSpace, "", RoomInPlace());
    EXPECT_EQ(Run(kOverwrite), QovResult::Ok);
    EXPECT_TRUE(To() == expected);
}

// The old version is gone once it has been emptied, but what has arrived stays for crash recovery as elsewhere.
TEST_P(JobFailure, AnInterruptedFileInTheOldOnesPlaceStaysOnlyForCrashRecovery) {
    size_t kept = 0;
    for (const JobFlags flags : {JobFlags(), JobFlags(JobFlag::CrashRecovery)}) {
        StartOver(true);
        const FileFault room(FileOperation::FreeSpace, "", RoomInPlace());
        JobRig link;
        link.Start(Directed(kOverwrite | flags), dir / "from\\*.*", dir / "to\\*.*");
        link.RunUntilPassed(FTMSG_FILE_DATA, 100);
        link.guest.End(SessionEnd::LinkLost);
        link.host.End(SessionEnd::LinkLost);
        if (!flags.has(JobFlag::CrashRecovery)) {
            EXPECT_THAT(To(), IsEmpty());
        }
        kept = To()["a"].size();
    }
    EXPECT_GT(kept, 0u);
    ExpectKeptFrom(kept);
    ExpectTheNextMoveGoesOnFrom(kept);
}

// What a broken transfer left is the start of a file, and the other side may hold the whole one it came from.
TEST_P(JobFailure, AFileDatedAsPartialIsNeverSentAsAWholeOne) {
    const std::string partial = content.substr(0, kSize / 3);
    SetWriteTime(dir.Write("from\\a", partial), kPartialDate);
    WriteOldTarget();
    for (const JobFlags flags : {kOverwrite, kMove, kDelta | JobFlag::CrashRecovery}) {
        dir.Write("from\\b", "whole");
        rig.wire.clear();
        rig.heard.clear();
        EXPECT_EQ(Run(flags), QovResult::SkippingFile);
        EXPECT_EQ(dir.Read("from\\a"), partial);
        EXPECT_EQ(dir.Read("to\\b"), "whole");
        EXPECT_EQ(dir.Read("to\\a"), old);
        EXPECT_EQ(EntryOf(dir / "to\\a").dates.write, MakeDate(2010));
        const std::vector<StatusMsg> opened = rig.Reports(LogType::ReadOpen);
        EXPECT_EQ(std::ranges::count(opened, QovResult::SkippingFile, &StatusMsg::status), 1);
    }
}

// Where the disk holds one version only, the old one is not given up for a file that will not come.
TEST_P(JobFailure, AFileDatedAsPartialCostsNoOldVersionOnAFullDisk) {
    const std::string partial = content.substr(0, kSize / 3);
    SetWriteTime(dir.Write("from\\a", partial), kPartialDate);
    WriteOldTarget();
    const FileFault room(FileOperation::FreeSpace, "", RoomFor(partial.size() - old.size() + Slack()));
    Run(kOverwrite);
    EXPECT_THAT(Questions(), ElementsAre(QovResult::DiskFull));
    EXPECT_TRUE(dir.Read("from\\a") == partial);
    ExpectOldTargetKept();
}

// Where the receiver would not take it anyway, as a synchronize whose other side has the whole file, nothing is amiss.
TEST_P(JobFailure, AFileDatedAsPartialIsLeftOutOnlyWhereItWouldHaveBeenSent) {
    const struct {
        const char* name;
        JobFlags flags;
        bool hasOldTarget;
        QovResult result;
    } cases[] = {
        {"synchronize with the whole file", kSync, true, QovResult::Ok},
        {"copy onto a file that it may not overwrite", {}, true, QovResult::Ok},
        {"synchronize where the other side has none", kSync, false, QovResult::SkippingFile},
        {"copy where the other side has none", {}, false, QovResult::SkippingFile},
    };
    const std::string partial = content.substr(0, kSize / 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(c.hasOldTarget);
        SetWriteTime(dir.Write("from\\a", partial), kPartialDate);
        EXPECT_EQ(Run(c.flags), c.result);
        EXPECT_TRUE(dir.Read("from\\a") == partial);
        EXPECT_TRUE(dir.Read("to\\a") == (c.hasOldTarget ? std::optional(old) : std::nullopt));
    }
}

TEST_P(JobFailure, AMovedFileIsDatedAsPartialUntilItIsOnTheDisk) {
    WriteSource();
    std::vector<QovDateTime> atFlush;
    const FileWatch probe([&](FileOperation operation, std::string_view path) {
        if (operation == FileOperation::Flush && path.find("\\to\\") != path.npos && Exists(std::string(path)))
            atFlush.push_back(EntryOf(std::string(path)).dates.write);
    });
    EXPECT_EQ(Run(kMove), QovResult::Ok);
    EXPECT_THAT(atFlush, ElementsAre(kPartialDate));
    ExpectMoved();
}

// A power cut must not bring back the old name, or none, while the source is gone. Copies spare the disk that wait.
TEST_P(JobFailure, AMoveTakesItsNameOnTheDiskBeforeItsSourceGoes) {
    const struct {
        const char* name;
        JobFlags flags;
        bool hasOldTarget, durable;
    } cases[] = {{"move", kMove, false, true},
                 {"move by delta", kMove | kDelta, true, true},
                 {"move over", kMove | JobFlag::CompareTimes, true, true},
                 {"copy by delta", kDelta, true, false}};
    const std::string target = dir / "to\\a";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(c.hasOldTarget);
        std::vector<std::pair<FileOperation, std::string>> operations;
        {
            const FileWatch watch(
                [&](FileOperation operation, std::string_view path) { operations.emplace_back(operation, path); });
            EXPECT_EQ(Run(c.flags), QovResult::Ok);
        }
        const auto at = [&](FileOperation operation, const std::string& path) {
            return std::ranges::find(operations, std::pair(operation, path)) - operations.begin();
        };
        const auto named = at(FileOperation::Move, target);
        ASSERT_LT(named, std::ssize(operations));
        EXPECT_EQ(at(FileOperation::Flush, target) == named - 1, c.durable);
        if (c.durable) {
            EXPECT_LT(named, at(FileOperation::Delete, dir / "from\\a"));
        }
        EXPECT_TRUE(To() == (Tree{{"a", content}}));
    }
}

TEST_P(JobFailure, ASynchronizeGivesAFileItsNameOnlyWhenItIsWholeOrDatedAsPartial) {
    constexpr JobFlags kRecoveringSync = kSync | JobFlag::CrashRecovery;
    WriteSource();
    {
        JobRig link;
        link.Start(Directed(kRecoveringSync), dir / "from\\*.*", dir / "to\\*.*");
        link.RunUntilPassed(FTMSG_FILE_DATA, 300);
        EXPECT_FALSE(dir.Has("to\\a"));
        link.guest.End(SessionEnd::LinkLost);
        link.host.End(SessionEnd::LinkLost);
    }
    const KJFileEntry partial = EntryOf(dir / "to\\a");
    EXPECT_EQ(partial.dates.write, kPartialDate);

    Start(kRecoveringSync);
    rig.RunUntilPassed(FTMSG_FILE_DATA, 600);
    EXPECT_EQ(EntryOf(dir / "to\\a").size, partial.size);
    EXPECT_EQ(rig.Result().result, QovResult::Ok);
    EXPECT_TRUE(To() == (Tree{{"a", content}}));
}

TEST_P(JobFailure, AMoveKeepsASourceThatChangedMeanwhile) {
    WriteSource();
    Start(kMove);
    rig.RunUntilPassed(FTMSG_FILE_END);
    dir.Write("from\\a", "written since");
    EXPECT_EQ(rig.Result().result, QovResult::IoError);
    EXPECT_EQ(dir.Read("from\\a"), "written since");
}

TEST_P(JobFailure, ASourceThatEndsEarlyIsAReadError) {
    WriteSource();
    const FileFault fault(FileOperation::Read, "from", FileFault::After(content.size() / 2, ERROR_SUCCESS));
    Start({});
    const auto question = rig.Await(FTMSG_FILE_STATE).View().As<ResultBlock>();
    EXPECT_EQ(std::pair(question.status, question.systemError),
              std::pair(QovResult::OpenReadError, uint32_t{ERROR_HANDLE_EOF}));
    EXPECT_THAT(To(), IsEmpty());
}

TEST_P(JobFailure, AnUpdateThatLostItsTargetIsNoSuccessAtTheSecondAttempt) {
    WriteSource();
    WriteOldTarget();
    // With no room for a temporary file the target is emptied first, and then the source cannot be read.
    struct Faults final : FileHook {
        DWORD Before(FileOperation operation, std::string_view path, size_t&) override {
            if (operation == FileOperation::Create && path.ends_with(".TMP"))
                return ERROR_DISK_FULL;
            return operation == FileOperation::Read && path.find("from") != path.npos ? ERROR_CRC : ERROR_SUCCESS;
        }
    } faults;
    SetFileHook(&faults);
    rig.answer = AnswerMsg{.action = AnswerFlag::Retry};
    EXPECT_EQ(Run(kOverwrite | JobFlag::UpdateOnly), QovResult::IoError);
    SetFileHook(nullptr);
}

TEST_P(JobFailure, AMoveSaysWhenItLeavesSomethingBehind) {
    dir.MakeFolder("from\\empty");
    dir.Write("to\\empty", "a file is in the way");
    EXPECT_EQ(Run(kMove), QovResult::IoError);
    EXPECT_TRUE(dir.Has("from\\empty"));

    dir.Write("from\\a", "x");
    {
        const FileFault fault(FileOperation::Delete, "from\\a", ERROR_ACCESS_DENIED);
        EXPECT_EQ(Run(kMove.without(JobFlag::Subfolders), "from\\a"), QovResult::IoError);
    }

    // As a read-only mount under Wine does, the system says yes, and the file stays as long as another holds it.
    SetAttributes(dir / "from\\a", FileAttribute::ReadOnly);
    UniqueHandle holder;
    const FileFault stays(FileOperation::Delete, "from\\a", [&](size_t&) {
        constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        holder.reset(
            CreateFileA((dir / "from\\a").c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        return DWORD{ERROR_SUCCESS};
    });
    Start(kMove.without(JobFlag::Subfolders), "from\\a");
    const JobResult result = rig.Result();
    EXPECT_EQ(std::pair(result.result, result.extended), std::pair(QovResult::IoError, uint32_t{ERROR_ACCESS_DENIED}));
    EXPECT_TRUE(dir.Has("from\\a"));
    EXPECT_TRUE(EntryOf(dir / "from\\a").attributes.has(FileAttribute::ReadOnly));
}

TEST_P(JobFailure, ASourceThatCannotBeSearchedIsAnError) {
    EXPECT_EQ(Run({}, "mistyped\\*.*"), QovResult::PathNotFound);
    EXPECT_EQ(Run(JobFlag::CompareTimes, "not yet\\*.*"), QovResult::Ok);

    dir.Write("from\\sub\\a", "x");
    const FileFault fault(FileOperation::Search, "sub", ERROR_NETNAME_DELETED);
    Start(kMove);
    const JobResult result = rig.Result();
    EXPECT_EQ(result.result, QovResult::IoError);
    EXPECT_EQ(result.extended, DWORD{ERROR_NETNAME_DELETED});
}

TEST_P(JobFailure, ANameThatCannotBeExpressedFailsThatItemOnly) {
    // An ANSI search would call this one "a" too.
    const std::string folder = dir / "from\\";
    const std::wstring foreign = std::wstring(folder.begin(), folder.end()) + L"\u0101";
    CloseHandle(CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    dir.Write("from\\a", "x");
    dir.Write("from\\" + std::string(200, 'n'), "too long for the target");
    const std::string deep(100, 'd');

    Run(kMove, "from\\*.*", "to\\" + deep + "\\*.*");
    EXPECT_THAT(Questions(), ElementsAre(QovResult::OpenReadError, QovResult::OpenReadError));
    EXPECT_EQ(ReadTree(dir / "to\\" + deep), (Tree{{"a", "x"}}));
    EXPECT_TRUE(DeleteFileW(foreign.c_str()));
}

TEST_P(JobFailure, APurgeSaysWhenAFolderCannotGo) {
    dir.MakeFolder("to");
    const OpenFileClaim running = OpenFileClaim::FTOpenFileAdd(dir.Write("from\\busy\\1.TMP", "x"), FileUse::Temporary);
    EXPECT_EQ(Run(kPurge), QovResult::Ok);
    EXPECT_TRUE(dir.Has("from\\busy\\1.TMP"));

    dir.MakeFolder("from\\locked");
    const FileFault fault(FileOperation::RemoveFolder, "\\locked", ERROR_ACCESS_DENIED);
    EXPECT_NE(Run(kPurge), QovResult::Ok);
    EXPECT_TRUE(dir.Has("from\\locked"));
}

TEST_P(JobFailure, APurgeRemovesAFolderWhoseEmptinessCouldNotBeSeen) {
    dir.MakeFolder("to");
    // Fails the search into the folder numbered `failing`, and says how many there were.
    const auto purge = [&](int failing) {
        dir.Write("from\\gone\\a", "x");
        int searches = 0;
        const FileFault fault(FileOperation::Search, "\\from\\gone\\", [&](size_t&) -> DWORD {
            return ++searches == failing ? ERROR_IO_DEVICE : ERROR_SUCCESS;
        });
        EXPECT_EQ(Run(kPurge), QovResult::Ok);
        EXPECT_FALSE(dir.Has("from\\gone"));
        return searches;
    };
    // The last is the look at whether anything is left in it once its file has gone.
    const int last = purge(0);
    purge(last);
}

TEST_P(JobFailure, APurgeDeletesNothingOnAMistypedOrUnreadableSource) {
    dir.Write("from\\a", "x");
    dir.Write("from\\sub\\b", "x");
    dir.MakeFolder("from\\empty");
    const Tree tree = From();

    EXPECT_EQ(Run(kPurge, "from\\*.*", "mistyped\\*.*"), QovResult::PathNotFound);
    Run(kPurge, "from\\*.*", "to\\mistyped");
    EXPECT_EQ(From(), tree);
    const FileFault fault(FileOperation::Search, "\\to\\", ERROR_ACCESS_DENIED);
    EXPECT_EQ(Run(kPurge), QovResult::IoError);
    EXPECT_EQ(From(), tree);
}

}  // namespace
}  // namespace qov::test
