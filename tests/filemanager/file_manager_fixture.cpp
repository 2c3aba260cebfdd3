/*
 * Drives a real file manager window from the test thread, while the window itself lives on one UI
 * thread that Ui() starts once and keeps. Opening follows a fixed order: start the host, turn its
 * address into parameters, create the window, then wait until the panes agree with the folders on
 * disk. Queries collect list rows inside Ui().Call and turn them into names afterwards. The
 * module's options and the last saved paths belong to the process, so they outlive a single test.
 */
#include "file_manager_fixture.h"

#include <rurov.h>

#include <algorithm>

#include "common/basics/fixed_text.h"
#include "engine/app/options.h"
#include "module/start.h"
#include "zwl/items.h"

namespace qov::test {
namespace {

QovAppMsg lastSavedPaths;

uint32_t QOV_CALL OnModuleMessage(QovAppMsg* message) {
    if (message->command == QOV_CMD_RIGHTS)
        message->rights = {.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE, .rights2 = QOV_RIGHT2_RUN};
    else if (message->command == QOV_CMD_SAVE_PATHS)
        lastSavedPaths = *message;
    return 0;
}

// Runs on the UI thread while Ui() is still creating it, so neither this nor a replaced
// startModule may call Ui(): that would re-enter the initialization of its static.
void StartModule() {
    QovProcessAttach(GetModuleHandleA(nullptr));
    QovInitBlock block{
        .version = QOV_VERSION, .callback = OnModuleMessage, .callbackMask = QOV_MASK_RIGHTS, .role = QOV_ROLE_GUEST};
    startModule(block);
}

// For the window thread.
std::vector<ZWLListItem> Items(HWND window, PaneId pane, ZWLRows which = ZWLRows::Any) {
    const ZWLListView list(window, ControlsOf(pane).list);
    std::vector<ZWLListItem> items;
    for (auto item = list.GetNext(-1, which); item; item = list.GetNext(item->index, which))
        items.push_back(*item);
    return items;
}

std::optional<ZWLListItem> FindItem(HWND window, PaneId pane, std::string_view name) {
    for (const ZWLListItem& item : Items(window, pane)) {
        if (FromItem(item).name.Full() == name)
            return item;
    }
    return std::nullopt;
}

Names NamesOf(const std::vector<ZWLListItem>& items) {
    Names names;
    for (const ZWLListItem& item : items) {
        if (const RowName name = FromItem(item).name; !name.IsParent())
            names.push_back(name.Full());
    }
    return names;
}

int RowsOnDisk(const TempDir& folder) {
    const Tree tree = folder.Contents();
    // An entry counts when it has no backslash or when its first one is also its last character:
    // of "a.txt", "sub\" and "sub\c.txt" the first two do, which makes 3 rows in all.
    const auto isAtTop = [](const auto& entry) { return entry.first.find('\\') >= entry.first.size() - 1; };
    return std::ranges::count_if(tree, isAtTop) + 1;  // with ".."
}

}  // namespace

UiThread& Ui() {
    static UiThread* const thread = [] {
        auto started = std::make_unique<UiThread>();
        started->Call(StartModule);
        return started.release();
    }();
    return *thread;
}

QovAppMsg LastSavedPaths() {
    return Ui().Call([] { return lastSavedPaths; });
}

// The options belong to the module and survive a test, hence the reset. For the first test this
// call also starts the module, so startModule has to be replaced earlier, as SetUpTestSuite can.
FileManagerTest::FileManagerTest() {
    ChangeOptions([](QovOptions& options) { QovOptionsDefault(options, OptionsPage::All); });
}

// The window closes while the host, the relay and both folders still exist. Members of a derived
// fixture are already gone by then.
FileManagerTest::~FileManagerTest() {
    CloseWindow();
}

void FileManagerTest::ChangeOptions(const std::function<void(QovOptions&)>& change) {
    Ui().Call([&] { change(Options()); });
}

QovOptions FileManagerTest::CurrentOptions() {
    return Ui().Call([] { return Options(); });
}

void FileManagerTest::Open(std::string_view rights) {
    host.emplace(rights);
    OpenWindow(ParamsFor(host->Address()));
    WaitForBothFolders();
}

void FileManagerTest::OpenThroughRelay() {
    host.emplace();
    relay.emplace(host->Port());
    OpenWindow(ParamsFor(relay->Address()));
    WaitForBothFolders();
}

QovBrowseParams FileManagerTest::ParamsFor(const std::string& endpoint) {
    QovBrowseParams params{.localAddress = "QOV-LOCAL", .localName = "Here", .remoteName = "There"};
    PxrAddress address{};
    EXPECT_TRUE(PxrAddressFromEndpoint(endpoint.c_str(), &address));
    PxrAddressToText(&address, params.remoteAddress);
    EXPECT_TRUE(CopyText(params.localStartPath, local.Path()) && CopyText(params.remoteStartPath, remote.Path()));
    return params;
}

void FileManagerTest::OpenWindow(const QovBrowseParams& params) {
    window = Ui().Call([&] { return QovBrowseDialog(&params); });
    ASSERT_NE(window, nullptr);
}

void FileManagerTest::WaitForBothFolders() {
    // Counted once, before the waiting, so the folders must not change meanwhile. An empty folder
    // still expects 1 row, and both local panes wait for the same number.
    const int localRows = RowsOnDisk(local), remoteRows = RowsOnDisk(remote);
    const auto count = [&](PaneId pane) { return ZWLListView(window, ControlsOf(pane).list).Count(); };
    ASSERT_TRUE(WaitUntil([&] {
        // Each poll is a call of its own, which leaves the UI thread free to fill the lists in
        // between.
        return Ui().Call([&] {
            return count(PaneId::Left) == localRows && count(PaneId::Second) == localRows &&
                   count(PaneId::Remote) == remoteRows && ZWLIsItemEnabled(window, IDM_SYNC);
        });
    }));
    Settle(window);
}

void FileManagerTest::CloseWindow() {
    if (!window)
        return;
    // Posted rather than sent, so that closing cannot block the test thread. The handle is cleared
    // as the wait begins, which makes a second call, such as the destructor's, do nothing.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntilClosed(std::exchange(window, nullptr)));
}

bool FileManagerTest::MenuEnabled(int command) {
    // For a command that the menu lacks, GetMenuState returns -1, whose bits include MF_GRAYED, so
    // it counts as disabled.
    return Ui().Call([&] { return !(GetMenuState(GetMenu(window), command, MF_BYCOMMAND) & MF_GRAYED); });
}

bool FileManagerTest::MenuChecked(int command) {
    return Ui().Call([&] { return (GetMenuState(GetMenu(window), command, MF_BYCOMMAND) & MF_CHECKED) != 0; });
}

Names FileManagerTest::Rows(PaneId pane) {
    return NamesOf(Ui().Call([&] { return Items(window, pane); }));
}

Names FileManagerTest::Selection(PaneId pane) {
    return NamesOf(Ui().Call([&] { return Items(window, pane, ZWLRows::Selected); }));
}

std::optional<QovListRow> FileManagerTest::Row(PaneId pane, std::string_view name) {
    const auto item = Ui().Call([&] { return FindItem(window, pane, name); });
    return item ? std::optional(FromItem(*item)) : std::nullopt;
}

// The position in the list itself, where ".." takes up a row although Rows() leaves it out. A
// missing row fails the test and gives -1, while Row() just returns nothing.
int FileManagerTest::IndexOf(PaneId pane, std::string_view name) {
    const auto item = Ui().Call([&] { return FindItem(window, pane, name); });
    EXPECT_TRUE(item) << "no row " << name;
    return item ? item->index : -1;
}

void FileManagerTest::Select(PaneId pane, const Names& names) {
    const ZWLListView list(window, ControlsOf(pane).list);
    Ui().Call([&] {
        ZWLSetFocus(window, ControlsOf(pane).list);
        list.Select(-1, false);
        for (const std::string& name : names) {
            const auto item = FindItem(window, pane, name);
            ASSERT_TRUE(item) << "no row " << name;
            list.Select(item->index);
            list.Focus(item->index);
        }
    });
    Settle(window);
}

void FileManagerTest::KeyInList(PaneId pane, int key, const std::vector<int>& modifiers) {
    PressKey(window, ControlsOf(pane).list, key, modifiers);
}

void FileManagerTest::Activate(PaneId pane, std::string_view name) {
    Select(pane, {std::string(name)});
    KeyInList(pane, VK_RETURN);
}

void FileManagerTest::GoTo(PaneId pane, std::string_view path) {
    Type(window, ControlsOf(pane).path, path);
    PressKey(window, ControlsOf(pane).path, VK_RETURN);
}

testing::AssertionResult FileManagerTest::Shows(PaneId pane, const Names& names) {
    // The order of the names counts. After a timeout the rows are read again for the message, so
    // they can be newer than those last compared.
    if (WaitUntil([&] { return Rows(pane) == names; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it shows " << testing::PrintToString(Rows(pane));
}

testing::AssertionResult FileManagerTest::Reads(HWND dialog, int id, std::string_view text) {
    if (WaitUntil([&] { return TextOf(dialog, id) == text; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it reads \"" << TextOf(dialog, id) << '"';
}

}  // namespace qov::test
