// Journeys through the window that change no file.
#include "common/basics/fixed_text.h"
#include "common/basics/strings.h"
#include "editor/resource_ids.h"
#include "file_manager_fixture.h"
#include "zwl/buttons.h"
#include "zwl/items.h"
#include "zwl/list_box.h"
#include "zwl/system.h"

namespace qov::test {
namespace {

using enum PaneId;

// Adds two probes to the fixture: ClickHeader plays a click on a column title and IsDown reads a
// toolbar button. The tests put files into the remote and local folders, open the window, drive it
// with commands and keys, and compare rows, captions and options with what was written. Questions
// about the focus go through Ui().Call, as GetFocus answers only for the thread that calls it.
// Replies of the peer arrive later, so what depends on them is awaited with Reads, Shows or
// WaitUntil.
class Browsing : public FileManagerTest {
protected:
    // A header click reaches the parent of the list as LVN_COLUMNCLICK inside WM_NOTIFY, with item
    // -1 and the column as subitem. Building that message by hand needs no mouse.
    void ClickHeader(PaneId pane, int column) {
        Ui().Call([&] {
            const int id = ControlsOf(pane).list;
            NMLISTVIEW click{
                {ZWLItem(window, id), static_cast<UINT_PTR>(id), static_cast<UINT>(LVN_COLUMNCLICK)}, -1, column};
            // It has to be sent, not posted, because click lives on the stack of this lambda.
            ZWLSendItemMessage(window, kSelf, WM_NOTIFY, id, &click);
        });
    }

    bool IsDown(int button) {
        return Ui().Call([&] { return ZWLIsButtonDown(window, button); });
    }
};

// The sizes 100, 23 and 50 are chosen so that the order by name and both orders by size all
// differ.
TEST_F(Browsing, WalksSortsAndSelectsOnTheRemoteMachine) {
    remote.Write("b.txt", std::string(100, 'b'));
    remote.Write("a.zip", std::string(23, 'a'));
    remote.Write("c", std::string(50, 'c'));
    remote.Write("sub\\inner.doc", "x");
    Open();
    EXPECT_EQ(TextOf(window, IDC_LEFT_CAPTION), "< Here >");
    EXPECT_EQ(Rows(Remote), (Names{"sub", "a.zip", "b.txt", "c"}));

    // Ascending by size gives 23, 50, 100; the folder stays in front of the files.
    ClickHeader(Remote, kSizeColumn);
    EXPECT_EQ(Rows(Remote), (Names{"sub", "a.zip", "c", "b.txt"}));
    // A second click on the same column turns the order round, but still leaves the folder first.
    ClickHeader(Remote, kSizeColumn);
    EXPECT_EQ(Rows(Remote), (Names{"sub", "b.txt", "c", "a.zip"}));
    // Each side keeps its own direction, so sorting the remote pane must leave the local one at 1.
    EXPECT_EQ(CurrentOptions().remoteSortDirection, -1);
    EXPECT_EQ(CurrentOptions().localSortDirection, 1);

    // 23 bytes of a.zip and 100 of b.txt make the 123 in the status line.
    Select(Remote, {"a.zip", "b.txt"});
    EXPECT_TRUE(Reads(window, IDC_REMOTE_STATUS, "123 bytes in 2 selected file(s)"));
    EXPECT_EQ(TextOf(window, IDC_REMOTE_CAPTION), "< There >");
    EXPECT_TRUE(MenuEnabled(IDM_COPY));
    // Inverting leaves sub and c selected: the folder counts as an item but adds no bytes, hence
    // 50 bytes in 2.
    Command(window, IDM_INVERT_SELECTION);
    EXPECT_TRUE(Reads(window, IDC_REMOTE_STATUS, "50 bytes in 2 selected file(s)"));

    // Taken before the folder changes, so that the later comparison shows that browsing raises the
    // stamp.
    const int32_t stamp = Ui().Call([&] { return QovBrowseStamp(window); });
    Activate(Remote, "sub");
    EXPECT_TRUE(Shows(Remote, {"inner.doc"}));
    EXPECT_EQ(TextOf(window, IDC_REMOTE_PATH), remote / "sub\\");
    EXPECT_FALSE(MenuEnabled(IDM_COPY)) << "the focus is on ..";
    EXPECT_GT(Ui().Call([&] { return QovBrowseStamp(window); }), stamp);
    // A window that is no file manager gets -1 instead of a stamp.
    EXPECT_EQ(QovBrowseStamp(GetDesktopWindow()), -1);

    // Going up must keep the order by falling size that was set before entering sub.
    KeyInList(Remote, VK_BACK);
    EXPECT_TRUE(Shows(Remote, {"sub", "b.txt", "c", "a.zip"}));
    // Written behind the window's back; after F5 its 200 bytes put it ahead of b.txt with 100.
    remote.Write("new", std::string(200, 'n'));
    KeyInList(Remote, VK_F5);
    EXPECT_TRUE(Shows(Remote, {"sub", "new", "b.txt", "c", "a.zip"}));
}

TEST_F(Browsing, EveryColumnHasRoomForItsTitleAndTheSortMark) {
    local.Write("a.txt", "");
    Open();
    Command(window, IDM_BY_TYPE);
    SaveScreenshot(window, "sorted by type");
    Ui().Call([&] {
        // Every column has to pass, not just the one that carries the mark now, since a click can
        // move the mark to another.
        for (const PaneId pane : {Left, Remote, Second}) {
            const HWND list = Control(window, ControlsOf(pane).list);
            const HWND header = ListView_GetHeader(list);
            int markWidth = 0, markHeight = 0, total = 0;
            ASSERT_TRUE(ImageList_GetIconSize(Header_GetImageList(header), &markWidth, &markHeight));
            for (int column = 0; column < Header_GetItemCount(header); ++column) {
                char title[32] = "";
                HDITEMA item{.mask = HDI_TEXT | HDI_WIDTH, .pszText = title, .cchTextMax = sizeof title};
                ASSERT_TRUE(Header_GetItem(header, column, &item));
                // Title, mark and four margins must fit side by side: a title of 30 pixels, a mark
                // of 16 and a margin of 6 need 30 + 16 + 24 = 70.
                const int needed =
                    ListView_GetStringWidth(list, title) + markWidth + 4 * Header_GetBitmapMargin(header);
                EXPECT_GE(item.cxy, needed) << title;
                total += item.cxy;
            }
            // ... and still fit the pane, as they did before they made room.
            RECT client{};
            GetClientRect(list, &client);
            // A client area starts at 0, so right is its width; columns wider than that would
            // bring up a horizontal scroll bar.
            EXPECT_LE(total, client.right);
        }
    });
}

TEST_F(Browsing, ShowsOnlyTheLastOfTwoQuickNavigations) {
    remote.Write("first\\old\\old.txt", "");
    remote.Write("second\\new.txt", "");
    OpenThroughRelay();

    // From here the answers of the peer are held back, so both navigations are under way at the
    // same time.
    relay->StallAfter(0);
    GoTo(Remote, remote / "first");
    // The path box follows the request at once, without waiting for the listing.
    EXPECT_TRUE(Reads(window, IDC_REMOTE_PATH, remote / "first\\"));
    // Both commands have to be off while the listing is outstanding, which is why the two are
    // joined with "or" under EXPECT_FALSE.
    EXPECT_FALSE(MenuEnabled(IDM_NEW_FOLDER) || MenuEnabled(IDM_SYNC));
    GoTo(Remote, remote / "second");
    EXPECT_TRUE(Reads(window, IDC_REMOTE_PATH, remote / "second\\"));
    relay->Resume();
    // The late answer for first would bring the row old; it has to be dropped in favour of second.
    EXPECT_TRUE(Shows(Remote, {"new.txt"}));
    EXPECT_TRUE(MenuEnabled(IDM_NEW_FOLDER));
}

TEST_F(Browsing, MissingStartFolderFallsBackSilentlyButATypedOneIsReported) {
    host.emplace();
    QovBrowseParams params = ParamsFor(host->Address());
    ASSERT_TRUE(CopyText(params.remoteStartPath, remote / "gone"));
    OpenWindow(params);
    EXPECT_TRUE(Reads(window, IDC_REMOTE_PATH, "C:\\"));
    // The listing must have arrived before the absence of an error box means anything.
    ASSERT_TRUE(WaitUntil([&] { return Row(Remote, "windows").has_value(); }));
    EXPECT_EQ(FindTopWindow(kErrorBox), nullptr);

    // The same missing folder, now typed by the user, is answered with Windows error 3, path not
    // found.
    GoTo(Remote, remote / "gone");
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Path Error : 3.");
    // A name of 256 characters is one longer than the 255 that NTFS allows; Windows error 206
    // stands for a name that is too long.
    GoTo(Remote, "C:\\" + std::string(256, 'x'));
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "Path Error : 206.");
}

TEST_F(Browsing, HistoryKeepsTheLastThirtyFolders) {
    Open();
    // Together with the start folder this makes 31 places visited, one more than the list keeps.
    for (int i = 0; i < 30; ++i) {
        GoTo(Left, local.MakeFolder(std::to_string(i)));
        ASSERT_TRUE(Reads(window, IDC_LEFT_PATH, local / Format("%d\\", i)));
    }
    // Folder 7 is in the list already. Going there again must neither add an entry nor move it to
    // the front, so 29 stays first and 0 last.
    GoTo(Left, local / "7");
    ASSERT_TRUE(Reads(window, IDC_LEFT_PATH, local / "7\\"));
    Ui().Call([&] {
        const ZWLListBox history(window, IDC_LEFT_PATH);
        EXPECT_EQ(history.Count(), 30);
        EXPECT_EQ(history.GetText(0), local / "29\\");
        EXPECT_EQ(history.GetText(29), local / "0\\");
    });
}

TEST_F(Browsing, MenuAndToolbarStayInStep) {
    local.Write("here.txt", "");
    Open();
    // Selecting nothing still makes Remote the pane in use, which is the one that IDM_LOCAL then
    // hides.
    Select(Remote, {});
    Command(window, IDM_LIST);
    Command(window, IDM_LOCAL);
    EXPECT_TRUE(MenuChecked(IDM_LIST) && IsDown(IDM_LIST));
    EXPECT_FALSE(MenuChecked(IDM_DETAILS) || IsDown(IDM_DETAILS));
    EXPECT_EQ(CurrentOptions().viewMode, QOV_VIEW_LIST);
    EXPECT_TRUE(MenuChecked(IDM_LOCAL) && IsDown(IDM_LOCAL));
    EXPECT_EQ(TextOf(window, IDC_SECOND_CAPTION), "< Here >");
    // The second local pane takes the place of the remote one, so the remote list must be gone
    // from view.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDC_REMOTE_LIST)));

    // Switching back goes through the toolbar button, so that both ways of giving the command are
    // covered.
    Click(window, IDM_LOCAL);
    EXPECT_FALSE(MenuChecked(IDM_LOCAL) || IsDown(IDM_LOCAL));

    Command(window, IDM_LAST_VERB + 2);
    EXPECT_TRUE(Ui().Call([&] { return IsWindow(window); })) << "an unknown command does nothing";
}

TEST_F(Browsing, ShrinkingStopsBeforeTheToolbarOrAStatusLineIsCut) {
    Open();
    const auto [client, details, status] = Ui().Call([&] {
        // 120 by 90 is far below what the controls need, so the window has to refuse it and stop
        // at its own minimum.
        SetWindowPos(window, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT area{};
        GetClientRect(window, &area);
        return std::tuple(area, ZWLGetItemRect(window, IDM_DETAILS), ZWLGetItemRect(window, IDC_REMOTE_STATUS));
    });
    EXPECT_LE(details.x + details.width, client.right);
    EXPECT_LE(status.x + status.width, client.right);
    EXPECT_LE(status.y + status.height, client.bottom);
    // Without this a status line squeezed to no height would pass the checks of its edges.
    EXPECT_GE(status.height, zwlSysInfo.charHeight);
}

TEST_F(Browsing, SystemKeysTabThroughTheBoxesAndListsOfBothPanes) {
    Open();
    const auto tabFrom = [&](int id) {
        PressKey(window, id, VK_TAB);
        return Ui().Call([&] {
            // The focus can sit in the edit field inside a combo box, so climb to the direct child
            // of the window, whose id is the one compared. Without any focus the loop ends at
            // null.
            HWND focus = GetFocus();
            while (focus && GetParent(focus) != window)
                focus = GetParent(focus);
            return GetDlgCtrlID(focus);
        });
    };
    const int order[] = {IDC_LEFT_DRIVES,   IDC_LEFT_PATH,   IDC_LEFT_LIST,
                         IDC_REMOTE_DRIVES, IDC_REMOTE_PATH, IDC_REMOTE_LIST};
    // The remainder closes the circle: after the sixth control, step 5, (5 + 1) % 6 is 0 and the
    // left drives come next.
    for (size_t step = 0; step < std::size(order); ++step)
        EXPECT_EQ(tabFrom(order[step]), order[(step + 1) % std::size(order)]) << "after " << order[step];
}

TEST_F(Browsing, ProductKeysSelectWithInsertAndTabBetweenTheLists) {
    for (const char* name : {"a", "b", "c"})
        local.Write(name, "");
    ChangeOptions([](QovOptions& options) { options.hotkeyLayout = QOV_HOTKEYS_PRODUCT; });
    Open();

    // The first Insert falls on the ".." row, which cannot be selected, and only moves on; the
    // next two take a and b.
    for (int i = 0; i < 3; ++i)
        KeyInList(Left, VK_INSERT);
    EXPECT_EQ(Selection(Left), (Names{"a", "b"}));
    KeyInList(Left, VK_TAB);
    EXPECT_EQ(Ui().Call([] { return GetDlgCtrlID(GetFocus()); }), IDC_REMOTE_LIST);
    KeyInList(Remote, VK_F10);
    EXPECT_TRUE(WaitUntilClosed(window));
}

TEST_F(Browsing, AltKeysDropTheDrivesDownButNeverActivateAHiddenPane) {
    remote.Write("unseen.txt", "");
    ChangeOptions([](QovOptions& options) { options.hotkeyLayout = QOV_HOTKEYS_PRODUCT; });
    Open();
    const auto isDown = [&](int combo) { return SendDlgItemMessageA(window, combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    // The low word of the parameter is the repeat count 1, the high word holds the key flags.
    // PostMessageA is called where GetFocus sees the window's own focus.
    const auto postAlt = [&](UINT message, WORD flags) {
        Ui().Call([&] { PostMessageA(GetFocus(), message, VK_MENU, MAKELPARAM(1, flags)); });
        Settle(window);
    };

    postAlt(WM_SYSKEYDOWN, KF_ALTDOWN);
    KeyInList(Left, VK_F1, {VK_MENU});
    postAlt(WM_KEYUP, KF_UP | KF_REPEAT);
    ASSERT_TRUE(isDown(IDC_LEFT_DRIVES)) << "letting go of Alt has opened the menu bar";

    Command(window, IDM_LOCAL);
    Select(Second, {});
    // Alt+F2 belongs to the remote side, whose list is hidden at this point. Its drives may drop
    // down, but Second must remain the pane shown.
    KeyInList(Second, VK_F2, {VK_MENU});
    EXPECT_TRUE(isDown(IDC_REMOTE_DRIVES));
    EXPECT_EQ(TextOf(window, IDC_SECOND_CAPTION), "< Here >");
    // Closing the drives without a pick must hand the focus back to the visible list.
    SendDlgItemMessageA(window, IDC_REMOTE_DRIVES, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(Ui().Call([] { return GetDlgCtrlID(GetFocus()); }), IDC_SECOND_LIST);
}

TEST_F(Browsing, ChangedOptionsTakeEffectAtOnce) {
    constexpr int kLayoutPage = 2;
    local.Write("a.zip", "");
    Open();
    // Images from kFixedImageCount on lie outside the fixed set. Waiting for one proves that the
    // later kImageFile results from the changed option.
    ASSERT_TRUE(WaitUntil([&] { return Row(Left, "a.zip")->image >= kFixedImageCount; }));

    Command(window, IDM_OPTIONS);
    const HWND sheet = WaitForWindow("File Manager - Options");
    SelectPage(sheet, kLayoutPage);
    Check(sheet, IDC_OPTION_TOOLBAR, false);
    Check(sheet, IDC_OPTION_STATUS_BAR, false);
    Check(sheet, IDC_OPTION_ICONS_DEFAULT);
    Click(sheet, IDOK);
    ASSERT_TRUE(WaitUntilClosed(sheet));
    Settle(window);

    EXPECT_FALSE(IsShown(window, IDM_COPY) || IsShown(window, IDC_REMOTE_STATUS));
    // With the toolbar gone the caption moves up to the very top of the client area.
    EXPECT_EQ(ZWLGetItemRect(window, IDC_LEFT_CAPTION).y, 0);
    EXPECT_EQ(Row(Left, "a.zip")->image, kImageFile);
}

TEST_F(Browsing, FetchesTheIconsOfProgramsWhenAskedTo) {
    // A real program is needed here, since its icon has to be read out of the file; value() throws
    // if it cannot be loaded.
    remote.Write("notepad.exe", ReadWholeFile("C:\\windows\\notepad.exe").value());
    remote.Write("empty.exe", "");
    ChangeOptions([](QovOptions& options) { options.iconMode = QOV_ICONS_PEER_PROGRAMS; });
    Open();
    EXPECT_TRUE(WaitUntil([&] { return Row(Remote, "notepad.exe")->image >= kFixedImageCount; }));
    // An empty file holds no icon, so its row keeps the general program image.
    EXPECT_EQ(Row(Remote, "empty.exe")->image, kImageProgram);
}

TEST_F(Browsing, HoweverItEndsTheApplicationLearnsTheFoldersAndTheGeometry) {
    constexpr UINT kGone = WM_APP + 7;
    host.emplace();
    QovBrowseParams params = ParamsFor(host->Address());
    // A message-only window owned by the test thread, so that PeekMessageA below can find the
    // notification in this thread's queue.
    params.notifyWindow = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    params.notifyMessage = kGone;
    params.notifyLParam = 42;
    OpenWindow(params);
    WaitForBothFolders();

    // The width is stored in thousandths of the screen: on 1920 pixels, 960 becomes 500.
    Ui().Call([&] { MoveWindow(window, 0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 400, TRUE); });
    EXPECT_EQ(CurrentOptions().windowRect.width, 500);
    // Destroying the minimized window skips the usual way of closing it; the saved width must
    // still be that of the normal state.
    Ui().Call([&] {
        ShowWindow(window, SW_MINIMIZE);
        DestroyWindow(window);
    });
    EXPECT_EQ(CurrentOptions().windowRect.width, 500);

    const QovAppMsg saved = LastSavedPaths();
    EXPECT_EQ(saved.context, 42u);
    EXPECT_EQ(saved.savePaths.local, local / "");
    EXPECT_EQ(saved.savePaths.remote, remote / "");
    MSG message;
    // Peeking does not block, so a notification that never came fails the test instead of hanging
    // it.
    EXPECT_TRUE(PeekMessageA(&message, params.notifyWindow, kGone, kGone, PM_REMOVE));
    DestroyWindow(params.notifyWindow);
}

TEST_F(Browsing, PeerThatGrantsNothingClosesTheWindow) {
    host.emplace("none");
    OpenWindow(ParamsFor(host->Address()));
    // The window closes only after the refusal has been answered, so the box comes first.
    EXPECT_EQ(AnswerMessageBox(kErrorBox), "User does not have read rights");
    EXPECT_TRUE(WaitUntilClosed(window));
}

TEST_F(Browsing, LostPeerClosesTheWindowAndTheDialogOverIt) {
    local.Write("a.txt", "");
    Open();
    Select(Left, {"a.txt"});
    Command(window, IDM_COPY);
    const HWND question = WaitForWindow("File Manager - Copy");
    Click(question, IDC_CONFIRM_OPTIONS);
    // The question is disabled once the options dialog stands over it, so the peer is lost under
    // two nested levels.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(question); }));

    host->Kill();
    EXPECT_TRUE(WaitUntilClosed(window));
    EXPECT_FALSE(IsWindow(question));
    // The copy was never confirmed, so nothing may have reached the peer.
    EXPECT_EQ(remote.Contents(), Tree{});
}

}  // namespace
}  // namespace qov::test
