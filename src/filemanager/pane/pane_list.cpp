#include "filemanager/pane/pane_list.h"

#include <commctrl.h>

#include <algorithm>

#include "engine/util/locale.h"
#include "engine/util/text.h"
#include "zwl/items.h"

namespace qov {
namespace {

constexpr int kColumnTitleSize = 32;

std::string KeyOf(const RowName& name) {
    return QovStrUpr(name.base + '.' + name.extension);
}

}  // namespace

PaneList::PaneList(HWND window, int id, const SortSettings& sort, std::function<void()> onChange)
    : window_(window),
      id_(id),
      view_(window, id),
      sort_(sort),
      dateOrder_(UserDateOrder()),
      onChange_(std::move(onChange)) {
    BrowseListInit();
}

void PaneList::BrowseListInit() {
    const ZWLCompareProc compare = [this](const ZWLRowString& a, const ZWLRowString& b, int, bool) {
        return BrowseCompareItems(a, b, sort_, dateOrder_);
    };
    view_.Columns({{ZWL_COL_TEXT, "Name", ZWLAlign::Left, 100, compare},
                   {ZWL_COL_TEXT, "Ext", ZWLAlign::Left, 50, compare},
                   {ZWL_COL_BYTES, "Size", ZWLAlign::Right, 80, compare},
                   {ZWL_COL_TEXT, "Date", ZWLAlign::Left, 115, compare},
                   {ZWL_COL_TEXT, "Attrib", ZWLAlign::Left, 40, compare}});
    MakeRoomForSortMark();
    MarkHeader(true);
}

// Any title may get the sort mark, which would otherwise push it out and leave "...". What the narrow titles need is
// taken from the date, whose column is wider than its text, so that the five columns still fit a pane.
void PaneList::MakeRoomForSortMark() const {
    constexpr QovDateTime kWideDate{.day = 28, .month = 12, .year = 2008, .minute = 58, .hour = 20};
    const HWND list = ZWLItem(window_, id_);
    const HWND header = ListView_GetHeader(list);
    int markWidth = GetSystemMetrics(SM_CXSMICON), markHeight = 0;
    if (const HIMAGELIST marks = ListView_GetImageList(list, LVSIL_SMALL))
        ImageList_GetIconSize(marks, &markWidth, &markHeight);
    // A margin on each side of the title and of the mark.
    const int margin = Header_GetBitmapMargin(header);
    const int room = markWidth + 4 * margin;
    const auto widthOf = [&](int column) {
        HDITEMA item{.mask = HDI_WIDTH};
        return Header_GetItem(header, column, &item) ? item.cxy : 0;
    };
    // LVM_SETCOLUMNWIDTH would change only the list view's own column outside the report view.
    const auto setWidth = [&](int column, int width) {
        LVCOLUMNA changed{.mask = LVCF_WIDTH, .cx = width};
        ListView_SetColumn(list, column, &changed);
    };

    int added = 0, dateNeeds = 0;
    for (int column = 0; column < Header_GetItemCount(header); ++column) {
        char title[kColumnTitleSize] = "";
        HDITEMA item{.mask = HDI_TEXT | HDI_WIDTH, .pszText = title, .cchTextMax = sizeof title};
        if (!Header_GetItem(header, column, &item))
            continue;
        const int needed = ListView_GetStringWidth(list, title) + room;
        if (column == kDateColumn) {
            dateNeeds = std::max(needed, ListView_GetStringWidth(list, QovDateToText(kWideDate).c_str()) + 2 * margin);
        } else if (item.cxy < needed) {
            added += needed - item.cxy;
            setWidth(column, needed);
        }
    }
    if (const int date = widthOf(kDateColumn); added > 0 && date > dateNeeds)
        setWidth(kDateColumn, std::max(dateNeeds, date - added));
}

bool PaneList::HasItems() const {
    return spellings_.size() > spellings_.count(KeyOf(RowName::OfFolder(kParentRowName)));
}

std::optional<QovListRow> PaneList::At(int index) const {
    const auto item = index < 0 ? std::nullopt : view_.GetItem(index);
    return item ? std::optional(FromItem(*item)) : std::nullopt;
}

std::optional<QovListRow> PaneList::Find(const RowName& name) const {
    return At(PaneFindName(name));
}

std::optional<QovListRow> PaneList::Focused() const {
    const auto item = view_.GetNext(-1, ZWLRows::Focused);
    return item ? std::optional(FromItem(*item)) : std::nullopt;
}

SelectionTotals PaneList::SumSelection() const {
    SelectionTotals totals;
    for (const QovListRow& row : Selected()) {
        ++totals.rows;
        totals.bytes += row.size;
    }
    return totals;
}

void PaneList::BrowseAddRow(const QovListRow& row) {
    // A transfer or a mirror pane may have brought it while the listing was under way.
    if (const auto known = FindSpelling(row.name); known != spellings_.end() && known->second == row.name) {
        Replace(row.name, row);
        return;
    }

    const int index = view_.Insert({.image = row.image, .fields = ToFields(row)});
    if (index < 0)
        return;
    spellings_.emplace(KeyOf(row.name), row.name);
    if (spellings_.size() == 1)
        view_.Focus(index);
    onChange_();
}

void PaneList::Put(const QovListRow& row) {
    if (!Replace(row.name, row))
        BrowseAddRow(row);
}

bool PaneList::Replace(const RowName& name, const QovListRow& row) {
    const int index = PaneFindName(name);
    if (index < 0 || !view_.SetItem({.index = index, .image = row.image, .fields = ToFields(row)}))
        return false;
    Forget(name);
    spellings_.emplace(KeyOf(row.name), row.name);
    onChange_();
    return true;
}

void PaneList::PaneRemoveItem(const RowName& name) {
    const int index = PaneFindName(name);
    if (index < 0 || !view_.Delete(index))
        return;
    Forget(name);
    onChange_();
}

void PaneList::Clear() {
    view_.DeleteAll();
    spellings_.clear();
    onChange_();
}

void PaneList::SetImage(const RowName& name, int image) {
    if (const int index = PaneFindName(name); index >= 0)
        view_.SetImage(index, image);
}

void PaneList::SetImages(const std::function<int(const QovListRow&)>& choose) {
    for (int index = 0; const auto row = At(index); ++index) {
        if (const int image = choose(*row); image != row->image)
            view_.SetImage(index, image);
    }
}

void PaneList::Select(const std::function<bool(const RowName&, bool selected)>& choose) {
    ZWLSetRedraw(window_, id_, false);
    for (int index = 0; const auto item = view_.GetItem(index); ++index) {
        const RowName name = FromItem(*item).name;
        const bool selected = !name.IsParent() && choose(name, item->selected);
        if (selected != item->selected)
            view_.Select(index, selected);
    }
    ZWLSetRedraw(window_, id_, true);
}

void PaneList::ToggleFocusedAndAdvance() {
    const auto item = view_.GetNext(-1, ZWLRows::Focused);
    if (!item)
        return;
    if (!FromItem(*item).name.IsParent())
        view_.Select(item->index, !item->selected);
    if (const int next = item->index + 1; next < view_.Count()) {
        view_.Focus(next);
        view_.EnsureVisible(next);
    }
}

void PaneList::BrowseSetSortColumn(const SortSettings& sort) {
    MarkHeader(false);
    sort_ = sort;
    MarkHeader(true);
}

void PaneList::BrowseResort() {
    view_.Sort(sort_.column);
}

void PaneList::ResortIfAutoArrange() {
    if (sort_.autoArrange)
        BrowseResort();
}

std::vector<QovListRow> PaneList::Collect(ZWLRows which) const {
    std::vector<QovListRow> rows;
    for (auto item = view_.GetNext(-1, which); item; item = view_.GetNext(item->index, which)) {
        if (QovListRow row = FromItem(*item); !row.name.IsParent())
            rows.push_back(std::move(row));
    }
    return rows;
}

PaneList::Spellings::const_iterator PaneList::FindSpelling(const RowName& name) const {
    const auto [first, last] = spellings_.equal_range(KeyOf(name));
    if (first == last)
        return spellings_.end();
    const auto exact = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
    return exact == last ? first : exact;
}

int PaneList::PaneFindName(const RowName& name) const {
    const auto known = FindSpelling(name);
    if (known == spellings_.end())
        return -1;

    const RowName& spelled = known->second;
    const int count = view_.Count();
    for (int step = 0; step < count; ++step) {
        const int index = (lastFound_ + step) % count;
        const ZWLRowString* fields = view_.Fields(index);
        if (fields && (*fields)[kNameColumn].text == spelled.base &&
            (*fields)[kExtensionColumn].text == spelled.extension)
            return lastFound_ = index;
    }
    return -1;
}

void PaneList::Forget(const RowName& name) {
    if (const auto known = FindSpelling(name); known != spellings_.end())
        spellings_.erase(known);
}

void PaneList::MarkHeader(bool shown) const {
    constexpr int kMarkFormat = HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    const HWND list = ZWLItem(window_, id_);
    const HWND header = ListView_GetHeader(list);
    Header_SetImageList(header, ListView_GetImageList(list, LVSIL_SMALL));

    HDITEMA column{.mask = HDI_FORMAT};
    ZWLSendItemMessage(header, kSelf, HDM_GETITEMA, sort_.column, &column);
    column.mask = HDI_FORMAT | HDI_IMAGE;
    column.fmt = shown ? column.fmt | kMarkFormat : column.fmt & ~kMarkFormat;
    column.iImage = sort_.descending ? kImageDescending : kImageAscending;
    ZWLSendItemMessage(header, kSelf, HDM_SETITEMA, sort_.column, &column);
}

}  // namespace qov
