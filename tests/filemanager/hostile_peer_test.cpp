// The window against a service that sends what no disk holds.

#include "engine/app/module_state.h"
#include "engine/session/listener.h"
#include "engine/wire/browse_messages.h"
#include "file_manager_fixture.h"

namespace qov::test {
namespace {

// None of these may get a row: among them are a path out of the folder, a drive prefix, quotes, a
// wildcard and a line break.
const Names kBadNames = {"", ".", "..\\up.txt", "a\" \"C:\\x", "c:stream", "*.*", "two\r\nlines", "x.<DIR>"};

class HostileService final : public FTService {
public:
    explicit HostileService(FTrans& session) : peer_(session.ToPeer()) {}

    void OnMessage(const CommMsg& message) override {
        switch (message.code) {
        case FTMSG_ACK: peer_.Send(message); break;
        case FTMSG_DRIVES:
            // The first two replies answer no request. The test's exact list of rows shows that
            // "unasked.txt" is not taken for part of a folder.
            peer_.Send(ListReply{ListedItem{.name = "unasked.txt"}});
            peer_.Send(FTMSG_RENAME, ResultBlock{});
            peer_.Send(DrivesReply{{{.drive = 2, .type = DRIVE_FIXED}, {.drive = 60000}}});
            break;
        case FTMSG_BROWSE: SendListing<BrowseReply>("folder"); break;
        case FTMSG_LIST: SendListing<ListReply>("file.txt"); break;
        default: break;
        }
    }

    bool Step() override { return false; }

private:
    template <class Reply>
    void SendListing(const char* goodName) {
        // The good name comes last, so it gets its row only if the bad ones before it do not end
        // the listing.
        Names names = kBadNames;
        names.insert(names.end(), {"..", goodName});
        for (const std::string& name : names)
            peer_.Send(Reply{ListedItem{.name = name}});
        peer_.Send(Reply{});
    }

    MessageSink& peer_;
};

// This suite's process serves with the hostile service in place of the real one.
class HostilePeer : public FileManagerTest {
protected:
    // Runs before the first fixture is constructed, and so before Ui() starts the module.
    static void SetUpTestSuite() {
        startModule = [](QovInitBlock& block) {
            StoreInitBlock(block);
            EXPECT_TRUE(FTransStartListening({.browse = [](FTrans& session) -> std::unique_ptr<FTService> {
                return std::make_unique<HostileService>(session);
            }}));
        };
    }
};

TEST_F(HostilePeer, NamesThatReachBeyondOneItemGetNoRow) {
    OpenWindow({.localAddress = "QOV-LOCAL", .remoteAddress = "QOV-LOCAL"});
    EXPECT_TRUE(Shows(PaneId::Remote, {"folder", "file.txt"}));
    // Both listings send "..", yet it counts once: with "folder" and "file.txt" that makes 3.
    EXPECT_EQ(Ui().Call([&] { return ZWLListView(window, IDC_REMOTE_LIST).Count(); }), 3) << "one .., as a folder";
}

}  // namespace
}  // namespace qov::test
