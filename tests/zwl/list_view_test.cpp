/*
 * Runs the list view wrapper against two list controls of the sample dialog that hold the same
 * four rows, with the right list as the drop target of the left. Wrapper calls are made on the
 * window thread through ui.Call, while clicks, keys and drags are issued from the test body.
 * Results are read back as rows, selection, focus or the texts that the dialog noted. TakeEvents
 * empties that log, so a check sees just what happened since the one before.
 */
#include "zwl/list_view.h"

#include "sample_dialog.h"
#include "zwl/system.h"

namespace qov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The values are row indices in the order of insertion, so they hold only until the list is
// sorted.
enum Row { kParent, kFolder, kSmall, kLarge };

// Subtracting two comparisons gives -1, 0 or 1. Subtracting the sizes would not fit an int:
// 4294967295 - 1 is 4294967294, which turns into -2 and reverses the order.
int BySize(const ZWLRowString& a, const ZWLRowString& b, int column, bool ascending) {
    const int order = (a[column].Bytes() > b[column].Bytes()) - (a[column].Bytes() < b[column].Bytes());
    return ascending ? order : -order;
}

struct Lists : SampleTest {
    void SetUp() override {
        // The base opens the dialog and sets window, which both lists are built from.
        SampleTest::SetUp();
        ui.Call([&] {
            for (const ZWLListView& list : {Left(), ZWLListView(window, IDC_RIGHT)}) {
                list.Columns({{ZWL_COL_TEXT, "Name", ZWLAlign::Left, 80},
                              {ZWL_COL_TEXT, "Ext", ZWLAlign::Left, 50},
                              {ZWL_COL_BYTES, "Size", ZWLAlign::Right, 120, BySize}});
                list.SetView(ZWLView::Report);
                list.Insert({.fields = {"..", "<DIR>", 0}});
                list.Insert({.fields = {"folder", "<DIR>", 1}});
                // The two sizes lie on either side of the 32-bit limit. Cut to 32 bits, 4294967301
                // would become 5 and sort below this row.
                list.Insert({.fields = {"small", "txt", uint64_t{UINT32_MAX}}});
                list.Insert({.fields = {"large", "iso", uint64_t{4294967301}}});
            }
            Left().SetDropTarget(IDC_RIGHT);
        });
    }

    ZWLListView Left() const { return {window, IDC_LEFT}; }
    Texts Selected() const { return SelectedRows(window, IDC_LEFT); }
    int Focused() {
        return ui.Call([&] { return Left().GetNext(-1, ZWLRows::Focused).value_or(ZWLListItem{}).index; });
    }
};

TEST_F(Lists, RowsAreKeptWholeAndFreedWithTheRow) {
    const std::string name(3000, 'n');
    ui.Call([&] {
        const int blocks = ZWLAllocCount();
        // An index past the end appends: 99 becomes 4, the row after the four from SetUp.
        EXPECT_EQ(Left().Insert({.index = 99, .image = 3, .fields = {name, "far", 7}}), 4);
        // The size is left out, so the row's old 1 is replaced too and column 2 reads "0 Bytes"
        // below.
        EXPECT_TRUE(Left().SetItem({.index = kFolder, .fields = {"renamed", "<DIR>"}}));
        EXPECT_EQ(Left().GetItem(4)->fields[0].text, name);
        EXPECT_EQ(Left().GetItem(4)->image, 3);
        EXPECT_EQ(Left().GetItem(kLarge)->fields[2].Bytes(), 4294967301u);
        EXPECT_THAT(ListColumn(window, IDC_LEFT, 2),
                    ElementsAre("0 Bytes", "0 Bytes", "4294967295 Bytes", "4294967301 Bytes", "7 Bytes"));

        EXPECT_FALSE(Left().GetItem(5) || Left().SetItem({.index = 5}) || Left().GetNext(-1, ZWLRows::Selected));
        EXPECT_EQ(ZWLListView(window, IDC_NAME).Insert({}), -1);
        Left().Delete(4);
        EXPECT_EQ(ZWLAllocCount(), blocks);
        Left().DeleteAll();
        // One block goes with each of the four rows left, so a row and its texts share a single
        // allocation.
        EXPECT_EQ(ZWLAllocCount(), blocks - 4);
    });
}

TEST_F(Lists, ColumnClickReportsThenSortsTheOtherWayEachTime) {
    NMLISTVIEW click{.hdr = {Control(window, IDC_LEFT), IDC_LEFT, LVN_COLUMNCLICK}, .iSubItem = 2};
    // The first click reports 0, the second reports 1 and leaves the largest size on top. The
    // direct Sort below carries on from there and turns the order round once more.
    ui.Call([&] {
        ZWLOnNotify(window, click.hdr);
        ZWLOnNotify(window, click.hdr);
    });
    EXPECT_THAT(TakeEvents(), ElementsAre("column 2 0", "column 2 1"));
    EXPECT_THAT(ListColumn(window, IDC_LEFT), ElementsAre("large", "small", "folder", ".."));
    ui.Call([&] { Left().Sort(2); });
    EXPECT_THAT(ListColumn(window, IDC_LEFT), ElementsAre("..", "folder", "small", "large"));
}

TEST_F(Lists, ParentRowTakesTheFocusButNeverTheSelection) {
    ClickRow(window, IDC_LEFT, kSmall);
    EXPECT_EQ(dialog.states.back().index, kSmall);
    EXPECT_TRUE(dialog.states.back().state & ZWL_STATE_SELECTED);

    ClickRow(window, IDC_LEFT, kParent, Mouse::Double);
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_THAT(TakeEvents(), ElementsAre("activate 102 0"));

    // -1 stands for all rows, yet the parent row stays out.
    ui.Call([&] { Left().Select(-1); });
    EXPECT_THAT(Selected(), ElementsAre("folder", "small", "large"));
}

TEST_F(Lists, StickySelectionChangesOnlyByRightClickOrByTheOwner) {
    ui.Call([&] {
        Left().SetSticky(true);
        Left().Select(kFolder);
    });
    ClickRow(window, IDC_LEFT, kSmall);
    EXPECT_EQ(Focused(), kSmall);
    EXPECT_THAT(Selected(), ElementsAre("folder"));

    ClickRow(window, IDC_LEFT, kLarge, Mouse::Right);
    EXPECT_THAT(Selected(), ElementsAre("folder", "large"));
    // A right click toggles its row, so these two clear what Select and the earlier right click
    // had selected.
    ClickRow(window, IDC_LEFT, kLarge, Mouse::Right);
    ClickRow(window, IDC_LEFT, kFolder, Mouse::Right);
    EXPECT_THAT(Selected(), IsEmpty());

    // The right click left the focus on row 1, so Down moves it to row 2 without selecting
    // anything.
    PressKey(window, IDC_LEFT, VK_DOWN);
    EXPECT_EQ(Focused(), kSmall);
    EXPECT_THAT(Selected(), IsEmpty());
}

TEST_F(Lists, DropTellsTheButtonTheRowAndTheFolder) {
    DragRow(window, IDC_LEFT, kSmall, IDC_RIGHT, kFolder);  // Nothing is selected.
    ClickRow(window, IDC_LEFT, kSmall);
    DragRow(window, IDC_LEFT, kSmall, IDC_LEFT, kFolder);  // Not the linked list.
    EXPECT_THAT(TakeEvents(), IsEmpty());

    DragRow(window, IDC_LEFT, kSmall, IDC_RIGHT, kFolder);
    DragRow(window, IDC_LEFT, kSmall, IDC_RIGHT, kLarge, Mouse::ShiftLeft);
    ui.Call([&] { Left().Select(kFolder); });
    DragRow(window, IDC_LEFT, kSmall, IDC_RIGHT, -1, Mouse::Right);
    // The numbers are the operation, the source row and the target row. A plain drag gives 0,
    // Shift gives 1 and the right button 255. The target is -1 over "large", which is no folder,
    // as well as off the rows. After Select(kFolder) the source is -1 instead of 2.
    EXPECT_THAT(TakeEvents(), ElementsAre("drop 0 from 2 on 1", "drop 1 from 2 on -1", "drop 255 from -1 on -1"));
    EXPECT_EQ(ListView_GetNextItem(Control(window, IDC_RIGHT), -1, LVNI_DROPHILITED), -1);
}

TEST_F(Lists, EscapeCancelsADrag) {
    ClickRow(window, IDC_LEFT, kSmall);
    NMLISTVIEW begin{.hdr = {Control(window, IDC_LEFT), IDC_LEFT, LVN_BEGINDRAG}};
    ui.Call([&] { ZWLOnNotify(window, begin.hdr); });
    // Capture belongs to a thread, so it has to be asked for on the window thread.
    EXPECT_EQ(ui.Call(GetCapture), window);
    PressKey(window, IDC_LEFT, VK_ESCAPE);
    EXPECT_EQ(ui.Call(GetCapture), nullptr);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

}  // namespace
}  // namespace qov::test
