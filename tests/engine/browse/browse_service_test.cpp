#include "engine/browse/browse_service.h"

#include <gmock/gmock.h>

#include <set>

#include "common/basics/strings.h"
#include "engine/fake_application.h"
#include "engine/hostile_paths.h"
#include "engine/session/listener.h"
#include "engine/util/path.h"
#include "engine/wire/browse_messages.h"
#include "fixtures/file_fixtures.h"
#include "support/files.h"
#include "support/test_peer.h"

namespace qov {
namespace {

using testing::UnorderedElementsAre;

constexpr DeleteFlags kNoQuestions = kDeleteRules;

class Browsing : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(FTransStartListening({.browse = MakeBrowseService})); }

    void SetUp() override { Connect({.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE}); }

    void Connect(QovRights rights, Features features = kOwnFeatures) {
        app.Grant(rights);
        pane.emplace();
        pane->Send(FTHelloBody{.kind = SessionKind::Browse, .features = features});
        pane->Expect<FTHelloBody>();
    }

    template <class Reply>
    std::vector<std::string> Names(const std::string& folder) {
        pane->Send(Reply::kCode, PathRequest{folder});
        std::vector<std::string> names;
        while (const auto item = pane->Expect<Reply>().item)
            names.push_back(item->name);
        return names;
    }

    // Makes the temporary folder the service's current one.
    void Enter() { Names<BrowseReply>(dir / ""); }

    template <class Reply, class Request>
    Reply Ask(const Request& request) {
        pane->Send(request);
        return pane->Expect<Reply>(Request::kCode);
    }

    // The next question or the end, as "kind result path".
    std::string Delete(DeleteFlags flags, const std::string& path = {}) {
        pane->Send(DeleteRequest{path.empty() ? flags : flags | DeleteFlag::Start, path});
        while (const auto message = pane->Next()) {
            auto reply = message->View().As<DeleteReply>();
            if (message->code == FTMSG_DELETE_ITEM) {
                const auto item = message->View().As<DeleteItemReply>();
                reply = {item.kind, item.result, item.systemError, item.path};
            }
            if (reply.path.starts_with(dir.Path()))
                reply.path.erase(0, dir.Path().size() + 1);
            if (reply.kind != DeleteReplyKind::Working)
                return Format("%X %u ", static_cast<unsigned>(reply.kind), ToCode(reply.result)) + reply.path;
        }
        return "no reply";
    }

    test::TempDir dir;
    test::FakeApplication app;
    std::optional<test::TestPeer> pane;
};

TEST_F(Browsing, ListsFoldersAndFilesApart) {
    dir.MakeFolder("sub");
    dir.Write("a.txt", "abc");
    SetFileAttributesA(dir.MakeFolder("leftover").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_THAT(Names<BrowseReply>(dir / ""), UnorderedElementsAre("..", "sub"));
    EXPECT_EQ(app.Take(QOV_CMD_STATUS).at(0).status.text, "&Browse : " + dir / "");

    pane->Send(FTMSG_LIST, PathRequest{dir / ""});
    const auto file = pane->Expect<ListReply>().item.value();
    EXPECT_EQ(file.name, "a.txt");
    EXPECT_EQ(file.size, 3u);
    EXPECT_GT(file.writeTime.year, 2000);
    EXPECT_FALSE(pane->Expect<ListReply>().item);

    pane->Send(FTMSG_BROWSE, PathRequest{dir / "missing\\"});
    const auto result = pane->Expect<ResultMsg>();
    EXPECT_EQ(std::tuple(ToCode(result.result), result.extended, result.request), std::tuple(80u, 3u, 18u));
}

TEST_F(Browsing, ALongListingIsWholeUnlessANewRequestEndsIt) {
    constexpr size_t kFiles = 600;
    for (size_t i = 0; i < kFiles; ++i)
        dir.Write(std::string(150, 'n') + std::to_string(i), "");
    const auto names = Names<ListReply>(dir / "");
    EXPECT_EQ(std::set(names.begin(), names.end()).size(), kFiles);

    pane->Send(FTMSG_LIST, PathRequest{dir / ""});
    pane->Send(AckMsg{9});
    while (pane->Next().value().code != FTMSG_ACK) {
    }
    EXPECT_EQ(Ask<AckMsg>(AckMsg{10}).sequence, 10);
}

TEST_F(Browsing, DrivesComeWithTheSpecialFoldersForAPaneThatKnowsThem) {
    pane->Send(FTMSG_DRIVES);
    const auto reply = pane->Expect<FoldersReply>();
    EXPECT_THAT(reply.folders[FoldersReply::kDesktop], testing::EndsWith("\\Desktop\\"));
    EXPECT_THAT(reply.folders[FoldersReply::kDocuments], testing::EndsWith("Documents\\"));
    EXPECT_EQ(reply.drives.at(0).drive, 2);

    Connect({.rights = QOV_RIGHT_READ}, {});
    pane->Send(FTMSG_DRIVES);
    EXPECT_EQ(pane->Expect<DrivesReply>().drives.size(), reply.drives.size());

    pane->Send(FTMSG_VOLUMES);
    const VolumeRow volume = pane->Expect<VolumesReply>().volumes.at(0);
    EXPECT_GT(volume.freeBytes, 0u);
    EXPECT_EQ(volume.usedBytes + volume.freeBytes, volume.totalBytes);
    EXPECT_NE(volume.fileSystem, "");
}

TEST_F(Browsing, AnIconComesInSixteenColoursWithItsMask) {
    // 16 by 16 pixels in two colours. Its rows are stored from the bottom: the top one is red, the rest transparent.
    std::array<uint8_t, 198> file;
    ByteWriter icon(file);
    icon(std::array<uint16_t, 7>{0, 1, 1, 0x1010, 2, 1, 1}, std::array<uint32_t, 2>{176, 22});
    icon(std::array<uint32_t, 12>{40, 16, 32, 0x10001, 0, 0, 0, 0, 0, 0, 0x000000, 0xFF0000});
    for (const uint32_t lowerRows : {0u, ~0u}) {
        for (int row = 0; row < 16; ++row)
            icon(row < 15 ? lowerRows : ~lowerRows);
    }
    dir.Write("a.ico", AsText(file));
    dir.Write("b.txt", "no icon");
    Enter();

    pane->Send(FTMSG_ICON, PathRequest{"a.ico"});
    const IconBits bits = pane->Expect<IconReply>().icon.value();
    EXPECT_EQ(bits.smallColor.front(), 0x99);
    EXPECT_EQ(bits.smallMask.front(), 0);
    EXPECT_EQ(bits.smallMask.back(), 0xFF);
    EXPECT_EQ(bits.largeColor.front(), 0x99);
    EXPECT_EQ(bits.largeMask.back(), 0xFF);

    pane->Send(FTMSG_ICON, PathRequest{"b.txt"});
    EXPECT_FALSE(pane->Expect<IconReply>().icon);
}

TEST_F(Browsing, PropertiesAreReadAndAttributesSet) {
    dir.Write("plain", "abcd");
    dir.MakeFolder("sub.d");
    Enter();
    const auto folder = Ask<PropsReply>(PropsRequest{.name = "sub.d.<DIR>"});
    EXPECT_EQ(folder.folder + folder.name, dir / "sub.d");
    EXPECT_FALSE(folder.attributes.has(FileAttribute::Folder));

    EXPECT_EQ(Ask<PropsReply>(PropsRequest{FileAttribute::ReadOnly, "plain."}).attributes, kNoAttributes);
    const auto file = Ask<PropsReply>(PropsRequest{.name = "plain."});
    EXPECT_EQ(file.size, 4u);
    EXPECT_TRUE(file.attributes.has(FileAttribute::ReadOnly));
    EXPECT_EQ(Ask<PropsReply>(PropsRequest{.name = "missing"}).attributes, kNoAttributes);
}

TEST_F(Browsing, NewFolderAndRenameReportTheSystemsError) {
    EXPECT_EQ(Ask<ResultBlock>(MkDirRequest{dir / "new"}).status, QovResult::Ok);
    EXPECT_EQ(Ask<ResultBlock>(MkDirRequest{dir / "new"}).systemError, DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_EQ(Ask<ResultBlock>(RenameRequest{dir / "new", dir / "newer"}).status, QovResult::Ok);
    EXPECT_EQ(Ask<ResultBlock>(RenameRequest{dir.Write("a", "1"), dir.Write("b", "2")}).status, QovResult::IoError);
    EXPECT_EQ(dir.Contents(), (test::Tree{{"a", "1"}, {"b", "2"}, {"newer\\", ""}}));
}

TEST_F(Browsing, CountingAnswersOncePerFolder) {
    for (const char* name : {"a.txt", "b.bin", "one\\c.txt", "one\\two\\d.txt", "three\\e.bin"})
        dir.Write(name, "12345");
    const auto top = Ask<CountReply>(CountRequest{CountMode::Folder, dir / "*.*"});
    EXPECT_EQ(std::pair(top.status, top.files), std::pair(CountStatus::Done, 2u));

    pane->Send(CountRequest{CountMode::Tree, dir / "*.txt"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pane->Expect<CountReply>().status, CountStatus::Counting);
    const auto all = pane->Expect<CountReply>();
    EXPECT_EQ(std::tuple(all.status, all.files, all.bytes.low), std::tuple(CountStatus::Done, 3u, 15u));
    EXPECT_EQ(Ask<CountReply>(CountRequest{CountMode::Stop}).status, CountStatus::Stopped);
}

TEST_F(Browsing, DeletingAFileAsksWhatTheRulesLeaveOpen) {
    SetFileAttributesA(dir.Write("a", "").c_str(), FILE_ATTRIBUTE_READONLY);
    Enter();
    EXPECT_EQ(Delete({}, "a."), "20000 36 a");
    EXPECT_EQ(Delete({DeleteFlag::NewRules, DeleteFlag::Files}), "20000 37 a");
    EXPECT_EQ(Delete(DeleteFlag::NewRules), "20000 37 a");  // What the file has passed is not asked again.
    EXPECT_EQ(Delete(DeleteFlag::Skip), "10008 0 ");
    EXPECT_EQ(Delete(DeleteFlag::Files, "a."), "20000 37 a");
    EXPECT_EQ(Delete(DeleteFlag::Cancel), "50000 0 ");

    pane->Send(DeleteRequest{DeleteFlag::Delete});  // No question is open.
    Ask<AckMsg>(AckMsg{});
    EXPECT_TRUE(dir.Has("a"));

    EXPECT_EQ(Delete(DeleteFlag::Files, "a."), "20000 37 a");
    EXPECT_EQ(Delete(DeleteFlag::Delete), "10000 0 ");
    EXPECT_FALSE(dir.Has("a"));
}

TEST_F(Browsing, AFailedDeletionCanBeTriedAgain) {
    UniqueHandle inUse(
        CreateFileA(dir.Write("a.txt", "").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    Enter();
    EXPECT_EQ(Delete(kNoQuestions, "a.txt"), "20000 80 a.txt");
    EXPECT_EQ(Delete(DeleteFlag::Retry), "20000 80 a.txt");
    inUse.reset();
    EXPECT_EQ(Delete(DeleteFlag::Retry), "10000 0 ");
    EXPECT_FALSE(dir.Has("a.txt"));

    // New rules after a failure judge the files that follow; this one has passed every check.
    inUse.reset(CreateFileA(dir.Write("b.txt", "").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(Delete(kNoQuestions, "b.txt"), "20000 80 b.txt");
    inUse.reset();
    EXPECT_EQ(Delete(DeleteFlag::NewRules), "10000 0 ");
    EXPECT_FALSE(dir.Has("b.txt"));
}

TEST_F(Browsing, ASkippedFolderKeepsAllThatIsBelowIt) {
    for (const char* name : {"top\\a", "top\\keep\\b", "top\\keep\\deep\\c"})
        dir.Write(name, "x");
    dir.MakeFolder("top\\keep\\empty");
    Enter();
    EXPECT_EQ(Delete({DeleteFlag::Folder, DeleteFlag::Files}, "top\\*.*"), "20000 33 top\\");
    EXPECT_EQ(Delete(DeleteFlag::Retry), "20000 33 top\\");
    EXPECT_EQ(Delete(DeleteFlag::Delete), "20000 33 top\\keep\\");
    EXPECT_EQ(Delete(DeleteFlag::Skip), "10008 0 ");
    EXPECT_FALSE(dir.Has("top\\a"));
    EXPECT_TRUE(dir.Has("top\\keep\\b") && dir.Has("top\\keep\\deep\\c") && dir.Has("top\\keep\\empty"));

    EXPECT_EQ(Delete(DeleteFlag::Folder, "top\\*.*"), "20000 33 top\\");
    EXPECT_EQ(Delete(kNoQuestions | DeleteFlag::NewRules), "10000 0 ");
    EXPECT_EQ(dir.Contents(), test::Tree{});
}

TEST_F(Browsing, ANameOutsideTheCodePageDeletesNoOtherFile) {
    dir.Write("ab.txt", "");
    Enter();
    EXPECT_EQ(Delete(kNoQuestions, "a?.txt"), "20000 80 a?.txt");
    EXPECT_EQ(Delete(DeleteFlag::Retry), "10008 0 ");
    EXPECT_TRUE(dir.Has("ab.txt"));
}

TEST_F(Browsing, TheReadRightChangesNothing) {
    dir.Write("a.txt", "x");
    Connect({.rights = QOV_RIGHT_READ});
    Enter();
    EXPECT_EQ(Ask<ResultBlock>(MkDirRequest{dir / "new"}).status, QovResult::NoWriteRight);
    EXPECT_EQ(Ask<ResultBlock>(RenameRequest{dir / "a.txt", dir / "b"}).status, QovResult::NoWriteRight);
    EXPECT_EQ(Delete(kNoQuestions, "a.txt"), "30000 15 ");
    Ask<PropsReply>(PropsRequest{FileAttribute::ReadOnly, "a.txt"});
    EXPECT_FALSE(GetFileAttributesA((dir / "a.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(dir.Contents(), (test::Tree{{"a.txt", "x"}}));
}

TEST_F(Browsing, AUserWhoCannotBeTakenOnSeesAndChangesNothing) {
    dir.Write("a.txt", "x");
    Connect({.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE, .userContext = 3});
    pane->Send(FTMSG_BROWSE, PathRequest{dir / ""});
    EXPECT_EQ(pane->Expect<ResultMsg>().extended, DWORD{ERROR_INVALID_HANDLE});
    pane->Send(FTMSG_DRIVES);
    const auto machine = pane->Expect<FoldersReply>();
    EXPECT_TRUE(machine.drives.empty() && machine.folders[FoldersReply::kDocuments].empty());
    EXPECT_EQ(Ask<PropsReply>(PropsRequest{.name = "a.txt"}).name, "");
    EXPECT_EQ(Ask<CountReply>(CountRequest{.path = dir / "*.*"}).files, 0u);
    EXPECT_EQ(Ask<ResultBlock>(MkDirRequest{dir / "new"}).status, QovResult::IoError);
    EXPECT_EQ(Ask<ResultBlock>(RenameRequest{dir / "a.txt", dir / "b"}).status, QovResult::IoError);
    EXPECT_EQ(Delete(kNoQuestions, "a.txt"), "20000 80 ");
    EXPECT_EQ(dir.Contents(), (test::Tree{{"a.txt", "x"}}));
}

TEST_F(Browsing, NoRequestReachesADeviceOrAFileByAnotherWay) {
    dir.Write("a.txt", "x");
    const test::Tree before = dir.Contents();
    const auto refused = [&](FTMsgCode code, const std::string& path) {
        pane->Send(code, PathRequest{path});
        const auto result = pane->Expect<ResultMsg>();
        return std::tuple(result.result, result.extended, result.request) ==
               std::tuple(QovResult::IoError, uint32_t{ERROR_INVALID_NAME}, uint32_t{code});
    };
    for (const std::string& folder : test::HostilePaths(dir.Path(), "")) {
        EXPECT_TRUE(refused(FTMSG_LIST, folder)) << folder;
        EXPECT_TRUE(refused(FTMSG_BROWSE, folder)) << folder;

        // Now the items are named relative to it.
        EXPECT_EQ(Ask<PropsReply>(PropsRequest{.name = "a.txt"}).name, "") << folder;
        Ask<PropsReply>(PropsRequest{FileAttribute::ReadOnly, "a.txt"});
        pane->Send(FTMSG_ICON, PathRequest{"a.txt"});
        EXPECT_FALSE(pane->Expect<IconReply>().icon) << folder;
        EXPECT_THAT(Delete(kNoQuestions, "a.txt"), testing::StartsWith("20000 80 ")) << folder;

        const auto count = Ask<CountReply>(CountRequest{CountMode::Tree, folder + "*.*"});
        EXPECT_EQ(std::pair(count.status, count.files), std::pair(CountStatus::Done, 0u)) << folder;
        const auto made = Ask<ResultBlock>(MkDirRequest{folder + "new"});
        EXPECT_EQ(std::pair(made.status, made.systemError),
                  std::pair(QovResult::IoError, uint32_t{ERROR_INVALID_NAME}));
        for (const auto& [from, to] : {std::pair(folder + "a.txt", dir / "b"), std::pair(dir / "a.txt", folder + "b")})
            EXPECT_EQ(Ask<ResultBlock>(RenameRequest{from, to}).systemError, DWORD{ERROR_INVALID_NAME}) << from;
    }
    EXPECT_EQ(dir.Contents(), before);
    EXPECT_FALSE(GetFileAttributesA((dir / "a.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(Browsing, AnEmptyDriveIsAnEmptyList) {
    // A root has no "." for a search to find.
    const test::FileFault nothingFound(FileOperation::Search, "Q:\\", ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Names<BrowseReply>("Q:\\").empty());
    EXPECT_TRUE(Names<ListReply>("Q:\\").empty());
}

TEST_F(Browsing, WithoutRightsNothingIsShownAndOnlyTheInventoryFileGoes) {
    Connect({.rights2 = QOV_RIGHT2_INVENTORY});
    for (const auto code :
         {FTMSG_DRIVES, FTMSG_BROWSE, FTMSG_LIST, FTMSG_ICON, FTMSG_PROPS, FTMSG_COUNT, FTMSG_VOLUMES}) {
        pane->Send(code, PathRequest{"C:\\"});
        const auto result = pane->Expect<ResultMsg>();
        EXPECT_EQ(std::pair(result.result, result.request), std::pair(QovResult::NoReadRight, uint32_t{code}));
    }

    const std::string inventory = QovExpandEnv("%TEMP%\\InvCuItm.xml").value();
    test::WriteWholeFile(inventory, "");
    EXPECT_EQ(Delete(kNoQuestions, inventory), "30000 15 ");
    EXPECT_EQ(Delete(kNoQuestions | DeleteFlag::Folder, "%TEMP%\\InvCuItm.xml"), "10000 0 ");
    EXPECT_FALSE(test::Exists(inventory));
}

}  // namespace
}  // namespace qov
