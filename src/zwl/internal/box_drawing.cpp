// Drawing the entries of owner-drawn list boxes and combo boxes.
#include <windowsx.h>

#include "zwl/internal/controls.h"
#include "zwl/items.h"
#include "zwl/outline_box.h"
#include "zwl/resource_ids.h"

namespace qov {
namespace {

using enum ZWLColorCode;

constexpr int kColumnGap = 5;
constexpr int kHeaderTextStart = 19;
constexpr int kTableTextStart = 21;
constexpr int kComboImageStart = 3;
constexpr int kComboTextStart = 24;
constexpr int kPlainTextStart = 5;
constexpr int kOutlineIndent = 16;

// Hands out one cell of a row after another.
class Cells {
public:
    Cells(const RECT& row, int start) : row_(row), left_(row.left + start) {}

    RECT Next(int width) {
        const int left = std::exchange(left_, left_ + width + kColumnGap);
        return {left, row_.top, std::min<LONG>(left + width, row_.right), row_.bottom};
    }

private:
    RECT row_;
    int left_;
};

UINT FormatOf(ZWLAlign align) {
    constexpr UINT kFormats[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return kFormats[static_cast<int>(align)] | DT_VCENTER;
}

bool IsSelected(const DRAWITEMSTRUCT& item) {
    return item.itemState & ODS_SELECTED;
}

void DrawImage(const ZWLDC& dc, const BoxState& box, const DRAWITEMSTRUCT& item, int image, int x) {
    const auto& images = IsSelected(item) ? box.selectedImages : box.normalImages;
    if (static_cast<size_t>(image) >= images.size())
        return;
    const RECT& row = item.rcItem;
    const int spare = row.bottom - row.top - ZWLBitmapSize(images[image].get()).cy;
    dc.Bitmap(images[image].get(), row.left + x, row.top + spare / 2);
}

void DrawTableRow(const ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    const ZWLDC dc(item.hDC);
    dc.Fill(item.rcItem, IsSelected(item) ? ZWLColor(Black) : GetSysColor(COLOR_WINDOW));
    const auto entry = ZWLListBox(control.window, kSelf).Get(static_cast<int>(item.itemID));
    if (!entry)
        return;
    DrawImage(dc, control.box, item, entry->image, 0);
    Cells cells(item.rcItem, kTableTextStart);
    const auto& columns = control.list.columns;
    for (size_t i = 0; i < std::min(columns.size(), entry->texts.size()); ++i) {
        dc.Text(entry->texts[i], cells.Next(columns[i].width), ZWLColor(IsSelected(item) ? White : Black),
                FormatOf(columns[i].align));
    }
}

// The line that joins the entries of a level runs down from the middle of their parent's image.
int OutlineLineX(const RECT& row, int level) {
    return row.left + (level - 2) * kOutlineIndent + kOutlineIndent / 2;
}

void DrawOutlineLines(const ZWLDC& dc, const RECT& row, ZWLOutlineNode& node) {
    const COLORREF color = ZWLColor(LightGray);
    for (const ZWLOutlineNode* above = node.parent; above && above->level > 1; above = above->parent) {
        const int x = OutlineLineX(row, above->level);
        if (above->hasMoreSiblings)
            dc.Line({x, row.top}, {x, row.bottom}, color);
    }
    const POINT joint{OutlineLineX(row, node.level), (row.top + row.bottom) / 2};
    dc.Line({joint.x, row.top}, {joint.x, node.hasMoreSiblings ? row.bottom : joint.y}, color);
    dc.Line(joint, {joint.x + kOutlineIndent / 2, joint.y}, color);

    if (!node.hasChildren)
        return;
    const UniqueBitmap box = ZWLLoadBitmap(node.expanded ? IDB_OUTLINE_EXPANDED : IDB_OUTLINE_COLLAPSED);
    const SIZE size = ZWLBitmapSize(box.get());
    node.expandBox = {joint.x - size.cx / 2, joint.y - size.cy / 2};
    ZWLTransparentBlt(dc.get(), box.get(), node.expandBox.x, node.expandBox.y, ZWLColor(Magenta));
}

void DrawOutlineRow(const ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    const ZWLDC dc(item.hDC);
    RECT row = item.rcItem;
    dc.Fill(row, ZWLColor(White));
    if (static_cast<int>(item.itemID) < 0)
        return;
    auto& node = *reinterpret_cast<ZWLOutlineNode*>(item.itemData);
    node.expandBox = {};
    if (node.level > 1)
        DrawOutlineLines(dc, row, node);
    DrawImage(dc, control.box, item, IsSelected(item) ? node.selectedImage : node.image,
              (node.level - 1) * kOutlineIndent);

    row.left += node.level * kOutlineIndent + kColumnGap;
    row.right = row.left + dc.Measure(node.text).cx;
    if (IsSelected(item))
        dc.Fill(row, ZWLColor(DarkBlue));
    dc.Text(node.text, row, ZWLColor(IsSelected(item) ? White : Black), DT_VCENTER);
}

void OnTableFocus(const DialogRecord& dialog, ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    DrawFocusRect(item.hDC, &item.rcItem);
    const int row = static_cast<int>(item.itemID);
    if ((item.itemState & ODS_FOCUS) && std::exchange(control.box.caretRow, row) != row)
        PostMessageA(dialog.window, ZWL_MSG_CARETMOVED, 0, reinterpret_cast<LPARAM>(&control));
}

bool IsHiddenKey(const std::string& text) {
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

void DrawHeaderStrip(const ZWLCtlRec& list, const DRAWITEMSTRUCT& item) {
    const ZWLDC dc(item.hDC);
    dc.Fill(item.rcItem, GetSysColor(COLOR_MENU));
    Cells cells(item.rcItem, kHeaderTextStart);
    for (const ZWLColumn& column : list.list.columns)
        dc.Text(column.title, cells.Next(column.width), ZWLColor(Gray), FormatOf(column.align));
}

void ZWLDrawListBox(DialogRecord& dialog, ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    if (control.kind == ZWL_KIND_TREE)
        DrawOutlineRow(control, item);
    else if (control.kind != ZWL_KIND_LIST)
        ZWLDrawComboBox(control, item);
    else if (item.itemAction == ODA_FOCUS)
        OnTableFocus(dialog, control, item);
    else
        DrawTableRow(control, item);
}

void ZWLDrawComboBox(ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    const UniqueFont font = ZWLIconTitleFont();
    const ZWLDC dc(item.hDC);
    dc.Fill(item.rcItem, GetSysColor(IsSelected(item) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const auto entry = ZWLListBox(control.window, kSelf).Get(static_cast<int>(item.itemID));
    if (!entry || entry->texts.empty())
        return;

    dc.UseFont(font.get());
    const COLORREF color = ZWLColor(IsSelected(item) ? White : Black);
    const std::vector<int>& widths = control.box.columns.widths;
    if (widths.empty()) {
        dc.Text(entry->texts.front(), Cells(item.rcItem, kPlainTextStart).Next(item.rcItem.right), color, DT_VCENTER);
        return;
    }
    DrawImage(dc, control.box, item, entry->image, kComboImageStart);
    Cells cells(item.rcItem, kComboTextStart);
    for (size_t i = 0; i < std::min(widths.size(), entry->texts.size()); ++i) {
        const RECT cell = cells.Next(widths[i]);
        if (!IsHiddenKey(entry->texts[i]))
            dc.Text(entry->texts[i], cell, color, DT_VCENTER);
    }
}

}  // namespace qov
