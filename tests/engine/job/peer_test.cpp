// What a peer may and may not bring about. The test plays one end.
#include "../hostile_paths.h"
#include "engine/job/file_system_path.h"
#include "engine/util/path.h"
#include "job_fixture.h"
#include "support/random_bytes.h"

namespace qov::test {
namespace {

class JobPeer : public testing::Test {
protected:
    // Offers a file and goes on as if it were accepted. Returns the reply.
    QovResult Offer(RigEnd& from, const std::string& name, JobFlags flags = kOverwrite) {
        constexpr std::string_view kContent = "planted";
        ByteHistogram histogram;
        histogram.Add(AsBytes(kContent));
        rig.wire.clear();
        from.toPeer.Send(FTMSG_FILE_BEGIN, FileBeginMsg{.flags = flags, .size = kContent.size(), .name = name});
        from.toPeer.Send(FTMSG_FILE_DATA, RawBody{AsBytes(kContent)});
        from.toPeer.Send(FTMSG_FILE_END, ChecksumMsg{histogram.Checksum()});
        return Last<ResultBlock>(FTMSG_FILE_REPLY_INFO).status;
    }

    template <class Body>
    Body Last(FTMsgCode code) {
        rig.Settle();
        const auto found = std::ranges::find(rig.wire.rbegin(), rig.wire.rend(), code, &StoredMsg::code);
        EXPECT_NE(found, rig.wire.rend()) << code;
        return found == rig.wire.rend() ? Body{} : found->View().template As<Body>();
    }

    TempDir dir;
    JobRig rig;
};

// Some systems show a link to a file as the file itself; it still leads out of what the script asked for.
TEST_F(JobPeer, AHostCannotWriteThroughALinkToAFile) {
    dir.Write("outside\\precious.txt", "precious");
    dir.MakeFolder("to");
    MakeLink(dir / "to", "linked.txt", "../outside/precious.txt");
    rig.Start(kOverwrite | JobFlag::FromHost, "D:\\*.txt", dir / "to\\*.*");
    EXPECT_NE(Offer(rig.host, dir / "to\\linked.txt"), QovResult::Ok);
    EXPECT_EQ(dir.Read("outside\\precious.txt"), "precious");
    EXPECT_EQ(dir.Read("to\\linked.txt"), "precious");
}

TEST_F(JobPeer, AHostCanWriteOnlyWhatTheScriptAskedFor) {
    rig.host.service.reset();
    dir.Write("to\\kept.txt", "x");
    dir.MakeFolder("outside");
    MakeLink(dir / "to", "link", "../outside");
    const Tree before = dir.Contents();
    EXPECT_EQ(Offer(rig.host, dir / "to\\a.txt"), QovResult::NoWriteRight);

    rig.Start({JobFlag::FromHost, JobFlag::Subfolders}, "D:\\*.txt", dir / "to\\*.*");
    for (const char* name :
         {"a.txt", "together\\a.txt", "to\\..\\a.txt", "to\\sub\\..\\..\\a.txt", "to\\../a.txt", "to\\.. \\a.txt",
          "to\\\\a.txt", "to\\C:\\a.txt", "to\\kept.txt:b.txt", "to\\nul.txt", "to\\kept.txt.", "to\\a\r\n.txt",
          "to\\a.exe", "to\\link\\a.txt", "to\\kept.txt", "to\\"}) {
        EXPECT_NE(Offer(rig.host, dir / name), QovResult::Ok) << name;
    }
    for (const char* name : {"made\\", "to\\..\\made\\", "to\\link\\made\\"}) {
        rig.host.toPeer.Send(FTMSG_FOLDER_BEGIN, FileBeginMsg{.name = dir / name});
        EXPECT_NE(Last<DoneMsg>(FTMSG_FOLDER_DONE).status, QovResult::Ok) << name;
    }
    EXPECT_EQ(dir.Contents(), before);

    SetEnvironmentVariableA("QOV_UP", "..\\");
    EXPECT_EQ(Offer(rig.host, dir / "to\\sub\\%QOV_UP%a.txt"), QovResult::Ok);
    EXPECT_EQ(dir.Read("to\\sub\\%QOV_UP%a.txt"), "planted");

    rig.host.toPeer.Send(FTMSG_JOB_STARTED, JobResult{.slotId = 99});
    EXPECT_EQ(rig.Result().slotId, RigEnd::kSlotId);
    EXPECT_EQ(Offer(rig.host, dir / "to\\late.txt"), QovResult::NoWriteRight);

    SetEnvironmentVariableA("QOV_TO", (dir / "to").c_str());
    rig.Start(JobFlag::FromHost, "D:\\one.txt", "%QOV_TO%\\");
    EXPECT_EQ(Offer(rig.host, "%QOV_TO%\\two.txt"), QovResult::NoWriteRight);
    EXPECT_EQ(Offer(rig.host, "%QOV_TO%\\sub\\one.txt"), QovResult::NoWriteRight);
    EXPECT_EQ(Offer(rig.host, "%QOV_TO%\\one.txt"), QovResult::Ok);
    EXPECT_TRUE(dir.Has("to\\one.txt"));

    rig.Start(kPurge | JobFlag::FromHost, "D:\\*.*", dir / "to\\*.*");
    EXPECT_EQ(Offer(rig.host, dir / "to\\kept.txt"), QovResult::FileExists);
    EXPECT_EQ(dir.Read("to\\kept.txt"), "x");
}

TEST_F(JobPeer, ANameThatTheScriptRefusesIsAskedAboutWithTheReason) {
    // The Host's file was renamed after the Guest listed it.
    dir.Write("from\\a.txt", "x");
    rig.tamper = [&](StoredMsg& message) {
        if (message.code != FTMSG_FILE_BEGIN)
            return;
        FileBeginMsg header = message.View().As<FileBeginMsg>();
        header.name = dir / "to\\renamed.txt";
        MessageQueue renamed;
        renamed.Send(FTMSG_FILE_BEGIN, header);
        message = renamed.front();
    };
    rig.Start(JobFlag::FromHost, dir / "from\\a.txt", dir / "to\\");
    rig.Result();
    ASSERT_EQ(rig.questions.size(), 1u);
    EXPECT_EQ(std::pair(rig.questions[0].status, rig.questions[0].systemError),
              std::pair(QovResult::NoWriteRight, uint32_t{ERROR_ACCESS_DENIED}));
    EXPECT_FALSE(dir.Has("to\\renamed.txt"));
}

TEST_F(JobPeer, AVariableOrAShortNameInTheSourceDoesNotAdmitEveryName) {
    rig.host.service.reset();
    const struct {
        const char *source, *meant, *planted;
    } cases[] = {{"%COMPUTERNAME%.log", "office.log", "version.dll"},
                 {"log%DAY%*.txt", "log7a.txt", "log7a.txt.exe"},
                 {"REPORT~1.HTM", "Report of May.html", "version.dll"},
                 {"~lock.doc", "~lock.doc", "other.doc"},
                 {"notes~", "notes~", "version.dll"}};
    for (const auto& c : cases) {
        rig.Start(JobFlag::FromHost, std::string("D:\\") + c.source, dir / "");
        EXPECT_EQ(Offer(rig.host, dir / c.planted), QovResult::NoWriteRight) << c.source;
        EXPECT_EQ(Offer(rig.host, dir / c.meant), QovResult::Ok) << c.source;
    }
}

TEST_F(JobPeer, AScriptWithoutDeltaShowsTheHostNothingOfItsOldFile) {
    rig.host.service.reset();
    MessageQueue& host = rig.host.toPeer;
    const std::string renewed = RandomBytes(4 * kBlockSize);
    const std::string target = dir.Write("a", RandomBytes(4 * kBlockSize));
    for (const JobFlags flags : {kOverwrite, kDelta}) {
        rig.Start(flags | JobFlag::FromHost, "D:\\a", dir / "");
        rig.wire.clear();
        host.Send(FTMSG_FILE_BEGIN, FileBeginMsg{.flags = kDelta, .size = renewed.size(), .name = target});
        rig.Settle();
        const bool described = rig.Count(FTMSG_DELTA_SIGNATURES) > 0;
        EXPECT_EQ(described, flags.has(JobFlag::Delta));
        if (described)
            continue;

        // And takes the file whole.
        ByteHistogram histogram;
        histogram.Add(AsBytes(renewed));
        host.Send(FTMSG_FILE_DATA, RawBody{AsBytes(renewed)});
        host.Send(FTMSG_FILE_END, ChecksumMsg{histogram.Checksum()});
        rig.Settle();
        EXPECT_EQ(dir.Read("a"), renewed);
    }
}

TEST_F(JobPeer, AGuestThatMayWriteStillReachesNoDeviceStreamOrNeighbour) {
    rig.guest.service.reset();
    dir.Write("kept.txt", "x");
    for (const char* name : {"nul", "COM1.txt", "conout$", "kept.txt:stream", "kept.txt::$DATA", "kept.txt.",
                             "kept.txt ", "kept.*", "..", "sub/../kept.txt", "a\x1B[2J", ""}) {
        EXPECT_EQ(Offer(rig.guest, dir / name), QovResult::OpenWriteError) << name;
    }

    // Nor by a way round the file system's own names, before or after its variables are expanded.
    SetEnvironmentVariableA("QOV_NAMESPACE", "\\\\?\\");
    std::vector<std::string> paths = HostilePaths(dir.Path(), "planted.txt");
    paths.push_back("%QOV_NAMESPACE%" + dir / "planted.txt");
    for (const std::string& path : paths)
        EXPECT_EQ(Offer(rig.guest, path), QovResult::OpenWriteError) << path;
    for (const std::string& path : HostilePaths(dir.Path(), "made\\")) {
        rig.guest.toPeer.Send(FTMSG_FOLDER_BEGIN, FileBeginMsg{.name = path});
        EXPECT_EQ(Last<DoneMsg>(FTMSG_FOLDER_DONE).status, QovResult::OpenWriteError) << path;
    }
    EXPECT_EQ(dir.Contents(), (Tree{{"kept.txt", "x"}}));
}

TEST_F(JobPeer, NoCommandOfAGuestReachesADeviceOrAFileByAnotherWay) {
    rig.guest.service.reset();
    MessageQueue& guest = rig.guest.toPeer;
    dir.Write("a.txt", "x");
    dir.Write("run.bat", "@echo ran>" + dir / "ran");
    const Tree before = dir.Contents();
    const auto answer = [&](FTMsgCode code) {
        const auto result = Last<JobResult>(code);
        return std::pair(result.result, result.extended);
    };
    const std::pair refused(QovResult::IoError, uint32_t{ERROR_INVALID_NAME});

    SetEnvironmentVariableA("QOV_NAMESPACE", "\\\\.\\");
    std::vector<std::string> paths = HostilePaths(dir.Path(), "*.*");
    paths.push_back("%QOV_NAMESPACE%" + dir / "*.*");
    for (const std::string& path : paths) {
        rig.wire.clear();
        guest.Send(JobStartMsg{.flags = JobFlag::FromHost, .source = path, .target = "D:\\"});
        EXPECT_EQ(answer(FTMSG_JOB_STARTED), refused) << path;
        EXPECT_EQ(rig.Count(FTMSG_FILE_BEGIN), 0u) << path;

        // A list takes its path as it stands, where a variable leads nowhere.
        guest.Send(SourceListRequest{0, 0, SourceListMode::First, path});
        const auto listed = Last<SourceListReply>(FTMSG_SOURCE_LIST_REPLY);
        EXPECT_TRUE(HoldsVariable(path) || std::pair(listed.status, listed.systemError) == refused) << path;
        EXPECT_FALSE(listed.entry) << path;

        guest.Send(DelRequest{0, {DeleteFlag::Files, DeleteFlag::Folder}, path});
        EXPECT_EQ(answer(FTMSG_DEL_DONE), refused) << path;
    }
    for (const std::string& program : HostilePaths(dir.Path(), "run.bat")) {
        for (const std::string& commandLine : {program, '"' + program + "\" arguments", program + " arguments"}) {
            guest.Send(QovRunRequest{.flags = RunFlag::Hidden, .program = commandLine});
            EXPECT_EQ(answer(FTMSG_RUN_DONE), refused) << commandLine;
        }
    }
    for (const std::string& folder : HostilePaths(dir.Path(), "")) {
        guest.Send(QovRunRequest{.flags = RunFlag::Hidden, .program = "run.bat", .directory = folder});
        EXPECT_EQ(answer(FTMSG_RUN_DONE), refused) << folder;
    }
    EXPECT_EQ(dir.Contents(), before);
}

TEST_F(JobPeer, WhatLeadsOnlyToFilesIsNotMistakenForADevice) {
    for (const char* path : {"C:\\dir\\file.txt", "c:file", "C:\\", "\\dir\\", "dir\\..\\.\\x", "*.*", "C:\\a\\??",
                             "\\\\server\\share\\dir\\", "\\\\server\\pipes\\x", "//server/share/x",
                             "C:\\CONSOLE\\nul2.txt", "COM10", "LPT0.log", "aux_x", "%TEMP%\\x", ""}) {
        EXPECT_TRUE(IsFileSystemPath(path)) << path;
    }
    for (const char* path :
         {"\\\\.", "\\\\?", "\\\\", "\\\\\\x", "\\\\server\\mailslot\\x", "C:\\a\\\\?\\b", "C:\\a\\??\\b",
          "NUL:", " CON ", "C:\\dir\\Com3\\", "prn.txt\\x", "C:\\a.b\\c:stream", "file::$DATA",
          "C:\\dir::$INDEX_ALLOCATION\\x", "dir\\a:b\\c", "\\\\server\\share\\f:s", "C::"}) {
        EXPECT_FALSE(IsFileSystemPath(path)) << path;
    }
}

TEST_F(JobPeer, AHostGivesNoCommands) {
    rig.host.service.reset();
    const std::string secret = dir.Write("secret", "x");
    MessageQueue& host = rig.host.toPeer;
    host.Send(JobStartMsg{.source = secret, .target = "D:\\"});
    host.Send(DelRequest{0, DeleteFlag::Files, secret});
    host.Send(SourceListRequest{0, 1, SourceListMode::First, secret});
    host.Send(QovRunRequest{.program = "cmd.exe"});
    host.Send(FTMSG_JOB_STARTED, JobResult{});
    const size_t sent = host.size();
    rig.Settle();
    EXPECT_EQ(rig.wire.size(), sent);
    EXPECT_TRUE(rig.heard.empty());
}

TEST_F(JobPeer, OnlyTheAwaitedAnswerDeletesASource) {
    rig.host.service.reset();
    MessageQueue& host = rig.host.toPeer;
    const std::string source = dir.Write("a", RandomBytes(1'000'000));
    rig.Start(JobFlag::DeleteSource, source, "D:\\");
    rig.Settle();
    host.Send(FTMSG_FILE_DONE, DoneMsg{});
    host.Send(FTMSG_FILE_REPLY, ResultBlock{});
    host.Send(FTMSG_FILE_UNCHANGED);
    host.Send(FTMSG_FILE_DONE, DoneMsg{});
    host.Send(FTMSG_FILE_REPLY, ResultBlock{.status = QovResult::FileNotFound});
    rig.Settle();
    EXPECT_TRUE(dir.Has("a"));

    host.Send(FTMSG_FILE_DONE, DoneMsg{});
    EXPECT_EQ(rig.Result().result, QovResult::Ok);
    EXPECT_FALSE(dir.Has("a"));
}

TEST_F(JobPeer, BlockNumbersAndCountsAreChecked) {
    rig.guest.service.reset();
    MessageQueue& guest = rig.guest.toPeer;
    const std::string old = RandomBytes(4 * kBlockSize);
    const FileBeginMsg header{.flags = kDelta, .size = 3 * kBlockSize, .name = dir.Write("a", old)};
    const DeltaCopyRangeMsg ranges[] = {{1, 4}, {1, 1 << 20}, {UINT32_MAX, 1}, {2, UINT32_MAX}, {0, 0}, {4, 0}};
    for (const DeltaCopyRangeMsg& range : ranges) {
        rig.wire.clear();
        guest.Send(FTMSG_FILE_BEGIN, header);
        guest.Send(range);
        guest.Send(FTMSG_DELTA_CANCEL);
        rig.Settle();
        EXPECT_EQ(rig.Count(FTMSG_DELTA_RETRY), 1u) << &range - ranges;
        EXPECT_TRUE(dir.Contents() == (Tree{{"a", old}}));
    }
}

TEST_F(JobPeer, AbsurdSignaturesCostTheSenderNothing) {
    rig.host.service.reset();
    MessageQueue& host = rig.host.toPeer;
    const std::string source = dir.Write("a", std::string(8 * kBlockSize, '\0'));
    const uint32_t checksum = BlockChecksum(AsBytes(std::string(kBlockSize, '\0')));
    const struct {
        uint64_t existingSize;
        uint32_t lastBlockLength;
    } cases[] = {{UINT64_MAX, kBlockSize}, {0, kBlockSize}, {kBlockSize, 0}, {kBlockSize, UINT32_MAX}};
    for (const auto& c : cases) {
        rig.Start(kDelta, source, "D:\\");
        rig.Settle();
        rig.wire.clear();
        host.Send(FTMSG_FILE_REPLY, ResultBlock{.size = c.existingSize, .flags = JobFlag::Delta, .delta = true});
        // The checksum of every window of the source, and never its sample.
        for (uint32_t sample = 1; sample < 2000; ++sample)
            host.Send(DeltaSignaturesMsg{c.lastBlockLength, std::vector(16, BlockSignature{checksum, sample})});
        host.Send(FTMSG_DELTA_SIGNATURES_END);
        rig.Settle();
        EXPECT_EQ(rig.Count(FTMSG_DELTA_COPY) + rig.Count(FTMSG_DELTA_COPY_RANGE), 0u) << &c - cases;
        EXPECT_EQ(rig.Count(FTMSG_DELTA_END), 1u) << &c - cases;
    }
}

TEST_F(JobPeer, TheServedEndHoldsAGuestToItsRights) {
    rig.guest.service.reset();
    MessageQueue& guest = rig.guest.toPeer;
    const std::string secret = dir.Write("secret", "x");
    SetEnvironmentVariableA("RootConfig", (dir.Path() + '\\').c_str());
    const auto start = [&](JobFlags flags, const std::string& target) {
        guest.Send(JobStartMsg{.flags = flags, .source = secret, .target = target});
        return Last<JobResult>(FTMSG_JOB_STARTED).result;
    };

    rig.host.granted.rights = kOwnAbilities;
    rig.host.granted.rights2 = {Right2::SendMessages, Right2::Inventory};
    EXPECT_EQ(start({}, "%RootConfig%Messages\\"), QovResult::NoReadRight);
    EXPECT_EQ(Offer(rig.guest, secret, JobFlag::TestExistence), QovResult::NoReadRight);
    EXPECT_EQ(Offer(rig.guest, "%TEMP%\\SI_OUT.XML"), QovResult::NoWriteRight);
    EXPECT_EQ(Offer(rig.guest, "%RootConfig%Messages\\.. \\secret"), QovResult::NoWriteRight);
    guest.Send(SourceListRequest{0, 0, SourceListMode::First, secret});
    EXPECT_EQ(Last<SourceListReply>(FTMSG_SOURCE_LIST_REPLY).status, QovResult::NoReadRight);
    guest.Send(QovRunRequest{.program = "cmd.exe"});
    EXPECT_EQ(Last<JobResult>(FTMSG_RUN_DONE).result, QovResult::NoWriteRight);

    rig.host.granted.rights |= Right::Read;
    EXPECT_EQ(start(JobFlag::DeleteSource, "D:\\"), QovResult::NoWriteRight);
    EXPECT_EQ(Offer(rig.guest, secret), QovResult::NoWriteRight);
    guest.Send(FTMSG_FOLDER_BEGIN, FileBeginMsg{.flags = JobFlag::TestExistence, .name = dir / "made\\"});
    EXPECT_EQ(Last<DoneMsg>(FTMSG_FOLDER_DONE).status, QovResult::NoWriteRight);
    for (const std::string& path : {secret, std::string("%TEMP%\\InvCuItm.xml")}) {
        rig.wire.clear();
        guest.Send(DelRequest{0, {DeleteFlag::Files, DeleteFlag::Folder}, path});
        EXPECT_EQ(Last<JobResult>(FTMSG_DEL_DONE).result, QovResult::NoWriteRight);
    }
    EXPECT_EQ(dir.Contents(), (Tree{{"secret", "x"}}));

    EXPECT_EQ(Offer(rig.guest, "%RootConfig%Messages\\note"), QovResult::Ok);
    EXPECT_EQ(dir.Read("Messages\\note"), "planted");
}

TEST_F(JobPeer, AHostsClaimsDoNotWidenTheScriptsRights) {
    rig.guest.granted.rights = kOwnAbilities;
    rig.host.granted.rights2 = {Right2::SendMessages, Right2::Inventory};
    EXPECT_EQ(rig.Run({}, dir.Write("secret", "x"), "%RootConfig%Messages\\"), QovResult::NoReadRight);
    EXPECT_EQ(rig.Run(JobFlag::FromHost, "%TEMP%\\SI_OUT.XML", dir / "secret"), QovResult::NoWriteRight);
    EXPECT_TRUE(rig.wire.empty());
}

TEST_F(JobPeer, AScriptsCommandsAreCarriedOutAndAnswered) {
    const auto list = [&](SourceListMode mode, uint32_t local = 0) {
        rig.Command(SourceListRequest{0, local, mode, dir / "*.txt"});
        return rig.Await(FTMSG_SOURCE_LIST_REPLY).View().As<SourceListReply>();
    };
    dir.Write("a.txt", "x");
    EXPECT_FALSE(list(SourceListMode::Drives, 1).drives.empty());
    EXPECT_TRUE(rig.wire.empty());
    EXPECT_EQ(list(SourceListMode::Next).systemError, DWORD{ERROR_INVALID_HANDLE});
    EXPECT_EQ(list(SourceListMode::First).entry.value().name, "a.txt");
    EXPECT_EQ(list(SourceListMode::Next).systemError, DWORD{ERROR_NO_MORE_FILES});
    EXPECT_EQ(list(SourceListMode::End).status, QovResult::Ok);

    rig.Command(DelRequest{0, DeleteFlag::Files, dir / "*.txt"});
    EXPECT_EQ(rig.Result(FTMSG_DEL_DONE).result, QovResult::Ok);
    EXPECT_FALSE(dir.Has("a.txt"));

    rig.Command(PlainRunRequest{{.program = "no-such-program.exe"}});
    EXPECT_EQ(rig.Result(FTMSG_RUN_DONE).result, QovResult::IoError);
    const WaitingProgram waiting;
    rig.Command(QovRunRequest{0, RunFlag::Hidden, 0, QovRunRequest::kWaitForever, waiting.commandLine});
    rig.Command(FTMSG_RUN_CANCEL, SlotMsg{});
    EXPECT_EQ(rig.Result(FTMSG_RUN_DONE).result, QovResult::Cancelled);

    rig.Command(FTMSG_CANCEL, SlotMsg{});
    rig.Await(FTMSG_CANCEL_DONE);
}

}  // namespace
}  // namespace qov::test
