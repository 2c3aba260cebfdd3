// The window against a service that sends what is hard or impossible to put on a disk.

#include "engine/app/module_state.h"
#include "engine/session/listener.h"
#include "engine/wire/browse_messages.h"
#include "file_manager_fixture.h"

namespace qov::test {
namespace {

// Added to every listing the service sends. Among them are a name that climbs out of its folder,
// one with a quote that would end an argument early, a file posing as a folder through its
// extension, and one far longer than MAX_PATH.
const Names kBadNames = {
    "", ".", "..\\up.txt", "a\" \"C:\\x", "c:stream", "*.*", "two\r\nlines", "x.<DIR>", std::string(2000, 'n')};

constexpr char kEmptyDrive[] = "D:\\";
constexpr char kNaggingFolder[] = "C:\\nagging\\";
constexpr char kLargeFolder[] = "C:\\large\\";

// In descending order, and each of a type of its own.
Names ManyFiles() {
    Names names;
    // Counts from 20000 down to 10001, which makes exactly 10,000 names. All numbers have five
    // digits, so text order and number order agree.
    for (int number = 20'000; number > 10'000; --number)
        names.push_back("log." + std::to_string(number));
    return names;
}

class ScriptedService final : public FTService {
public:
    // Only a reference to the session's sink is kept, so the session must outlive the service.
    explicit ScriptedService(FTrans& session) : peer_(session.ToPeer()) {}

    void OnMessage(const CommMsg& message) override {
        switch (message.code) {
        case FTMSG_ACK: peer_.Send(message); break;
        case FTMSG_DRIVES:
            // These two answer nothing that was asked and come before the real reply. The window
            // must drop them and still take the drives that follow.
            peer_.Send(ListReply{ListedItem{.name = "unasked.txt"}});
            peer_.Send(FTMSG_RENAME, ResultBlock{});
            // Drives 2 and 3 are C: and D:. 60000 has no drive letter, so the tests expect two
            // entries in the box.
            peer_.Send(
                DrivesReply{{{.drive = 2, .type = DRIVE_FIXED}, {.drive = 3, .type = DRIVE_FIXED}, {.drive = 60000}}});
            break;
        case FTMSG_BROWSE:
            // Windows reports this error when it lists the root of a drive with nothing on it, as
            // a root has no "." or ".." entries.
            if (message.As<PathRequest>().path == kEmptyDrive)
                peer_.Send(ResultMsg{QovResult::IoError, ERROR_FILE_NOT_FOUND, FTMSG_BROWSE});
            else if (message.As<PathRequest>().path == kNaggingFolder)
                Nag();
            else
                SendListing<BrowseReply>({"folder"});
            break;
        case FTMSG_LIST:
            SendListing<ListReply>(message.As<PathRequest>().path == kLargeFolder ? ManyFiles() : Names{"file.txt"});
            break;
        default: break;
        }
    }

    bool Step() override { return false; }

private:
    void Nag() {
        // Only the first error, 100, answers the request. The nine after it, the greetings and the
        // extra drive lists are unasked.
        for (uint32_t error = 100; error < 110; ++error) {
            peer_.Send(ResultMsg{QovResult::IoError, error, FTMSG_BROWSE});
            peer_.Send(FTHelloBody{});
            peer_.Send(DrivesReply{{{.drive = 4, .type = DRIVE_FIXED}}});
        }
    }

    template <class Reply>
    void SendListing(Names names) {
        // The names were taken by value, so they can be extended here. Bad names and ".." go last,
        // after the good ones.
        names.insert(names.end(), kBadNames.begin(), kBadNames.end());
        names.push_back("..");
        for (const std::string& name : names)
            peer_.Send(Reply{ListedItem{.name = name}});
        // A reply without an item ends the listing.
        peer_.Send(Reply{});
    }

    MessageSink& peer_;
};

// This suite's process serves with the scripted service in place of the real one.
class ScriptedPeer : public FileManagerTest {
protected:
    void SetUp() override {
        OpenWindow({.localAddress = "QOV-LOCAL", .remoteAddress = "QOV-LOCAL"});
        // Waits for the first listing, so that no test navigates while it is still arriving.
        ASSERT_TRUE(Shows(PaneId::Left, {"folder", "file.txt"}));
    }

    // Runs before the suite's first SetUp, so the hook is in place when the first window opens.
    static void SetUpTestSuite() {
        startModule = [](QovInitBlock& block) {
            StoreInitBlock(block);
            EXPECT_TRUE(FTransStartListening({.browse = [](FTrans& session) -> std::unique_ptr<FTService> {
                return std::make_unique<ScriptedService>(session);
            }}));
        };
    }
};

TEST_F(ScriptedPeer, NamesThatReachBeyondOneItemGetNoRow) {
    EXPECT_TRUE(Shows(PaneId::Remote, {"folder", "file.txt"}));
    // Both the folder and the file listing send "..", yet only one row may come of it: folder,
    // file.txt and one parent row.
    EXPECT_EQ(Ui().Call([&] { return ZWLListView(window, IDC_REMOTE_LIST).Count(); }), 3) << "one .., as a folder";
}

TEST_F(ScriptedPeer, TenThousandFilesAllArriveAndAreSorted) {
    GoTo(PaneId::Left, kLargeFolder);
    Names expected = ManyFiles();
    expected.push_back("folder");
    // The names were built in descending order with the folder last, so reading them backwards
    // gives the sorted pane: folder, log.10001 and so on up to log.20000.
    EXPECT_TRUE(Shows(PaneId::Left, {expected.rbegin(), expected.rend()}));
    EXPECT_EQ(Row(PaneId::Left, "log.20000").value().image, kImageFile) << "the shell was asked for every type";
}

TEST_F(ScriptedPeer, RepliesThatNobodyAskedForChangeNothing) {
    GoTo(PaneId::Left, kNaggingFolder);
    // Only the first of the ten errors may be shown.
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Path Error : 100.");
    Settle(window);
    // This path gets an ordinary listing, which shows that the pane still works after the flood.
    GoTo(PaneId::Left, "C:\\next");
    EXPECT_TRUE(Shows(PaneId::Left, {"folder", "file.txt"}));
    EXPECT_EQ(FindTopWindow(kErrorBox), nullptr);
    // Drive 4, sent ten times without a request, must not have been added.
    EXPECT_EQ(BoxEntries(window, IDC_LEFT_DRIVES).size(), 2u);
}

TEST_F(ScriptedPeer, EmptyDriveIsAnOpenFolderAndNoError) {
    EXPECT_EQ(BoxEntries(window, IDC_LEFT_DRIVES).size(), 2u);
    // Entry 1 is D:, the drive whose root answers with an error.
    Choose(window, IDC_LEFT_DRIVES, 1, true);
    EXPECT_TRUE(Reads(window, IDC_LEFT_PATH, kEmptyDrive));
    EXPECT_TRUE(WaitUntil([&] { return MenuEnabled(IDM_SYNC); }));
    EXPECT_EQ(FindTopWindow(kErrorBox), nullptr);
}

}  // namespace
}  // namespace qov::test
