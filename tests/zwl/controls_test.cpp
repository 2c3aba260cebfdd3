#include "sample_dialog.h"
#include "zwl/buttons.h"
#include "zwl/drawing.h"
#include "zwl/list_box.h"
#include "zwl/list_view.h"
#include "zwl/outline_box.h"
#include "zwl/resource_ids.h"
#include "zwl/tree_view.h"

namespace qov::test {
namespace {

using testing::ElementsAre;

struct Controls : SampleTest {
    void SetUp() override {
        SampleTest::SetUp();
        ui.Call([&] {
            const UniqueBitmap image = ZWLLoadBitmap(IDB_OUTLINE_COLLAPSED);
            const int group[] = {IDC_RADIO_1, IDC_RADIO_2};
            for (const int id : {IDC_PUSH, IDC_TOGGLE, IDC_GRAYED})
                ZWLBitmapButton(window, id, image.get(), id == IDC_TOGGLE);
            for (const int id : group)
                ZWLBitmapButton(window, id, image.get(), false, group);
            ZWLPanel(window, IDC_PANEL).Create();
        });
    }

    COLORREF Pixel(int id, int x, int y) {
        Settle(window);
        return ui.Call([&] { return GetPixel(ZWLBeginPaint(dialog.Item(id)).get(), x, y); });
    }

    bool LooksDown(int id) { return Pixel(id, 0, 0) == GetSysColor(COLOR_3DDKSHADOW); }
};

TEST_F(Controls, TogglesAndRadioGroupsStayDown) {
    Click(window, IDC_TOGGLE);
    EXPECT_TRUE(LooksDown(IDC_TOGGLE));
    // A quick second click arrives as a double click.
    PostMessageA(Control(window, IDC_TOGGLE), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    PostMessageA(Control(window, IDC_TOGGLE), WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(LooksDown(IDC_TOGGLE));

    Click(window, IDC_RADIO_1);
    Command(window, IDC_RADIO_2);
    Click(window, IDC_RADIO_2);
    EXPECT_FALSE(LooksDown(IDC_RADIO_1));
    EXPECT_TRUE(LooksDown(IDC_RADIO_2));
    EXPECT_THAT(TakeEvents(), ElementsAre("command 4401 0", "command 4401 0", "command 4402 0", "command 4403 0"));
}

TEST_F(Controls, ToolTipShowsWhileTheCursorRestsOnTheButton) {
    ui.Call([&] { ZWLSetToolTip(window, IDC_PUSH, "Copy File(s)"); });
    RECT frame;
    GetWindowRect(Control(window, IDC_PUSH), &frame);
    SetCursorPos(frame.left + 5, frame.top + 5);
    PostMessageA(Control(window, IDC_PUSH), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    const HWND tip = WaitForWindow("Copy File(s)");
    EXPECT_EQ(ZWLGetItemRect(tip, kSelf).y, frame.top + 25);
    SaveScreenshot(tip, "tool_tip");

    SetCursorPos(0, 0);
    EXPECT_TRUE(WaitUntilClosed(tip));
}

TEST_F(Controls, PanelShowsItsColourAndReportsClicks) {
    ui.Call([&] { ZWLPanel(window, IDC_PANEL).SetColors(ZWLColorCode::White, ZWLColorCode::DarkRed); });
    EXPECT_EQ(Pixel(IDC_PANEL, 5, 5), RGB(0x80, 0, 0));
    Click(window, IDC_PANEL);
    EXPECT_THAT(TakeEvents(), ElementsAre("panel 113 0"));
    EXPECT_EQ(ZWLColor(ZWLColorCode{7}), 7u);
    EXPECT_EQ(ZWLColor(ZWLColorCode::ActiveCaption), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(Controls, TreeHoldsLongTextsAndExpandsAPath) {
    ui.Call([&] {
        const ZWLTreeView tree(window, IDC_TREE);
        const UniqueIcon icon = ZWLLoadSmallIcon(IDI_DRAG_FILES);
        const HICON icons[] = {icon.get(), icon.get()};
        tree.Icons(icons, icons);
        const std::string statement(1655, 's');
        const HTREEITEM root = tree.Insert(nullptr, {"root"});
        const HTREEITEM second = tree.Insert(root, {"second"});
        const HTREEITEM first = tree.Insert(root, {"first"}, TVI_FIRST);
        const HTREEITEM leaf = tree.Insert(second, {statement, 1, 1, 42});

        const ZWLTreeItem read = tree.GetChild(second).value();
        EXPECT_EQ(std::tie(read.text, read.image, read.selectedImage, read.data), std::tuple(statement, 1, 1, 42u));
        EXPECT_EQ(tree.GetNext(first)->item, second);
        EXPECT_FALSE(tree.GetParent(root) || tree.GetNext(second) || tree.GetSelected() || tree.Delete(nullptr));

        tree.ExpandPath(leaf);
        EXPECT_TRUE(tree.GetRoot()->expanded && tree.GetParent(leaf)->expanded);
        tree.Select(first);
        EXPECT_TRUE(tree.Delete(second));
    });
    EXPECT_THAT(TreeLines(window, IDC_TREE), ElementsAre("root", "  first"));
    EXPECT_THAT(TakeEvents(), ElementsAre("tree-expand 106 1", "tree-expand 106 1", "tree-select 106 0"));
}

TEST_F(Controls, BoxesKeepEntriesAndReportChoices) {
    ui.Call([&] {
        const ZWLListBox plain(window, IDC_PLAIN_BOX), drives(window, IDC_DRIVES);
        const std::string line(5000, 'x');
        plain.Insert("old");
        plain.Insert(line);
        EXPECT_EQ(plain.Replace(0, "new"), 1);
        EXPECT_EQ(plain.GetText(0), line);
        EXPECT_FALSE(plain.GetText(2) || plain.DropDown());
        EXPECT_EQ(plain.Height(), -1);

        drives.SetColumns({{20, 60}, 200});
        drives.Insert({3, {"C", "Disk"}});
        drives.Insert({0, {"", "Other"}});
        EXPECT_EQ(drives.Get(0)->image, 3);
        EXPECT_THAT(drives.Get(1)->texts, ElementsAre("", "Other"));
    });
    EXPECT_EQ(BoxEntries(window, IDC_DRIVES)[0], "3\1C\1Disk\1");

    Choose(window, IDC_PLAIN_BOX, 1);
    Choose(window, IDC_DRIVES, 1, true);
    Choose(window, IDC_DRIVES, 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("select 107 1", "close-up 109 1", "select 109 0"));
}

TEST_F(Controls, OwnerDrawnBoxesShowImagesColumnsAndOutlines) {
    static ZWLOutlineNode root{.text = "Root", .hasChildren = true, .expanded = true};
    static ZWLOutlineNode branch{"Branch", &root, 2, 0, 0, true, true, true};
    static ZWLOutlineNode leaf{"Leaf", &branch, 3}, last{"Last", &root, 2};
    ui.Call([&] {
        const UniqueIcon icon = ZWLLoadSmallIcon(IDI_DRAG_MIXED);
        const HICON icons[] = {icon.get()};
        const ZWLListBox drives(window, IDC_DRIVES), table(window, IDC_TABLE);
        drives.SetColumns({{20, 80}});
        ZWLListView(window, IDC_TABLE)
            .Columns({{ZWL_COL_TEXT, "Name", ZWLAlign::Left, 70}, {ZWL_COL_TEXT, "Size", ZWLAlign::Right, 60}});
        for (const ZWLListBox& box : {drives, table}) {
            box.SetIcons(icons);
            box.Insert({0, {"1:", "Desktop"}});
            box.Insert({0, {"C:", "Disk"}});
            box.SetSel(0);
        }
        ZWLTreeView(window, IDC_OUTLINE).Icons(icons, icons);
        for (ZWLOutlineNode* node : {&root, &branch, &leaf, &last})
            ZWLOutlineInsert(window, IDC_OUTLINE, *node);
        dialog.SetText(IDC_PANEL, "< Panel >");
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    });
    SaveScreenshot(window, "drawn_controls");
    EXPECT_EQ(Pixel(IDC_TABLE, 170, 3), RGB(0, 0, 0));
    EXPECT_GT(branch.expandBox.y, 0);
    EXPECT_EQ(leaf.expandBox.y, 0);

    PressKey(window, IDC_TABLE, VK_DOWN);
    ASSERT_FALSE(dialog.states.empty());
    EXPECT_EQ(dialog.states.back().index, 1);
}

TEST_F(Controls, ItemsMoveResizeAndSurviveAMissingControl) {
    ui.Call([&] {
        ZWLSetItemRect(window, IDC_NAME, {11, 12, kKeep, kKeep});
        ZWLSetItemRect(window, IDC_NAME, {kKeep, kKeep, 200, 100});
        EXPECT_EQ(ZWLGetItemRect(window, IDC_NAME), (ZWLRect{11, 12, 200, 100}));

        const int stops[] = {IDC_LEFT};
        ZWLSetTabStops(window, stops);
        EXPECT_EQ(GetNextDlgTabItem(window, dialog.Item(IDC_LEFT), FALSE), dialog.Item(IDC_LEFT));

        constexpr int kMissing = 999;
        dialog.SetText(kMissing, "lost");
        EXPECT_EQ(dialog.Text(kMissing), "");
        EXPECT_FALSE(dialog.IsEnabled(kMissing) || ZWLIsItemWindow(window, kMissing));
    });
}

}  // namespace
}  // namespace qov::test
