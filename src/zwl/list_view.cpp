#include "zwl/list_view.h"

#include <climits>

#include "common/basics/guarded.h"
#include "common/basics/scope_exit.h"
#include "zwl/internal/controls.h"
#include "zwl/items.h"

namespace qov {
namespace {

ControlPtr List(HWND dialog, int id) {
    return ZWLGetControl(dialog, id, ControlClass::ListView);
}

// Suspends the sticky rules while the library itself changes the list.
[[nodiscard]] auto Updating(ListState& list) {
    return ScopeExit([&list, before = std::exchange(list.updating, true)] { list.updating = before; });
}

ListRow* FindRow(const ListState& list, LPARAM key) {
    const auto found = list.rows.find(key);
    return found == list.rows.end() ? nullptr : found->second.get();
}

LPARAM KeyOf(HWND list, int index) {
    LVITEMA item{.mask = LVIF_PARAM, .iItem = index};
    return index >= 0 && ZWLSendItemMessage(list, kSelf, LVM_GETITEMA, 0, &item) ? item.lParam : 0;
}

// One field for each column, each with the text to show.
ZWLRowString Formatted(const ListState& list, ZWLRowString fields) {
    fields.resize(std::max<size_t>(list.columns.size(), 1));
    for (size_t column = 0; column < list.columns.size(); ++column) {
        ZWLField& field = fields[column];
        if (list.columns[column].type == ZWL_COL_INT)
            field.text = std::to_string(field.number);
        else if (list.columns[column].type == ZWL_COL_BYTES)
            field.text = std::to_string(field.number) + " Bytes";
    }
    return fields;
}

bool ShowTexts(HWND list, int index, ZWLRowString& fields, size_t firstColumn) {
    for (size_t column = firstColumn; column < fields.size(); ++column) {
        LVITEMA item{.iSubItem = static_cast<int>(column), .pszText = fields[column].text.data()};
        if (!ZWLSendItemMessage(list, kSelf, LVM_SETITEMTEXTA, index, &item))
            return false;
    }
    return true;
}

int CALLBACK ZWLListViewCompare(LPARAM a, LPARAM b, LPARAM state) {
    const ListState& list = *reinterpret_cast<const ListState*>(state);
    const ZWLColumn& column = list.columns[list.sortColumn];
    const ListRow *first = FindRow(list, a), *second = FindRow(list, b);
    if (!first || !second)
        return 0;
    return Guarded(0, [&] { return column.compare(first->fields, second->fields, list.sortColumn, column.direction); });
}

void EnsureImageList(HWND list, UniqueImageList& images, int which, int sizeMetric) {
    if (images)
        return;
    const int size = GetSystemMetrics(sizeMetric);
    images.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1));
    ListView_SetImageList(list, images.get(), which);
}

// An image of -1 appends. Both lists get the icon, so that their indexes stay alike.
int PutIcon(ZWLCtlRec& control, int image, ZWLIcon icon) {
    ListState& list = control.list;
    EnsureImageList(control.window, list.normalImages, LVSIL_NORMAL, SM_CXICON);
    EnsureImageList(control.window, list.smallImages, LVSIL_SMALL, SM_CXSMICON);
    if (!icon.normal && !icon.small)
        return -1;
    ImageList_ReplaceIcon(list.smallImages.get(), image, icon.small ? icon.small : icon.normal);
    return ImageList_ReplaceIcon(list.normalImages.get(), image, icon.normal ? icon.normal : icon.small);
}

bool SetStyleBits(const ControlPtr& control, LONG mask, LONG bits) {
    if (!control)
        return false;
    const LONG style = GetWindowLongA(control->window, GWL_STYLE);
    if ((style & mask) != bits) {
        SetWindowLongA(control->window, GWL_STYLE, (style & ~mask) | bits);
        InvalidateRect(control->window, nullptr, TRUE);
    }
    return true;
}

}  // namespace

const ZWLRowString* RowFields(const ZWLCtlRec& control, int index) {
    const ListRow* row = FindRow(control.list, KeyOf(control.window, index));
    return row ? &row->fields : nullptr;
}

bool IsParentRow(const ZWLCtlRec& control, int index) {
    const ZWLRowString* fields = RowFields(control, index);
    return fields && fields->front().text == kParentRowName;
}

bool IsFolderRow(const ZWLCtlRec& control, int index) {
    const ZWLRowString* fields = RowFields(control, index);
    return fields && fields->size() > 1 && (*fields)[1].text == kFolderRowMark;
}

void SetRowState(ZWLCtlRec& control, int index, UINT mask, UINT state) {
    const auto updating = Updating(control.list);
    ListView_SetItemState(control.window, index, state, mask);
}

int RowAt(HWND list, POINT client) {
    LVHITTESTINFO hit{.pt = client};
    return ListView_HitTest(list, &hit);
}

void SortRows(ZWLCtlRec& control, int column) {
    ListState& list = control.list;
    list.sortColumn = column;
    list.columns[column].direction = !list.columns[column].direction;
    const auto updating = Updating(list);
    if (list.columns[column].compare)
        ListView_SortItems(control.window, ZWLListViewCompare, &list);
}

bool ZWLListView::Columns(std::vector<ZWLColumn> columns) const {
    const ControlPtr control = ZWLGetControl(dialog_, id_);
    if (!control || (control->windowClass != ControlClass::ListView && control->windowClass != ControlClass::ListBox))
        return false;
    control->kind = ZWL_KIND_LIST;
    control->list.columns = std::move(columns);
    if (control->windowClass == ControlClass::ListBox)
        return true;

    while (ListView_DeleteColumn(control->window, 0)) {
    }
    int index = 0;
    for (ZWLColumn& column : control->list.columns) {
        constexpr int kFormats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
        LVCOLUMNA header{.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT,
                         .fmt = kFormats[static_cast<int>(column.align)],
                         .cx = column.width,
                         .pszText = column.title.data()};
        ZWLSendItemMessage(control->window, kSelf, LVM_INSERTCOLUMNA, index++, &header);
    }
    return true;
}

int ZWLListView::AddIcon(ZWLIcon icon) const {
    const ControlPtr control = List(dialog_, id_);
    return control ? PutIcon(*control, -1, icon) : -1;
}

bool ZWLListView::ReplaceIcon(int image, ZWLIcon icon) const {
    const ControlPtr control = List(dialog_, id_);
    return control && image >= 0 && PutIcon(*control, image, icon) == image;
}

bool ZWLListView::RemoveIcons() const {
    const ControlPtr control = List(dialog_, id_);
    if (!control)
        return false;
    ListView_SetImageList(control->window, nullptr, LVSIL_NORMAL);
    ListView_SetImageList(control->window, nullptr, LVSIL_SMALL);
    Header_SetImageList(ListView_GetHeader(control->window), nullptr);
    control->list.normalImages.reset();
    control->list.smallImages.reset();
    return true;
}

int ZWLListView::Insert(const ZWLListItem& item) const {
    const ControlPtr control = List(dialog_, id_);
    if (!control)
        return -1;
    auto owner = std::make_unique<ListRow>();
    ListRow& row = *owner;
    row.fields = Formatted(control->list, item.fields);
    const auto key = reinterpret_cast<LPARAM>(&row);
    control->list.rows[key] = std::move(owner);

    LVITEMA first{.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM,
                  .iItem = item.index < 0 ? INT_MAX : item.index,
                  .pszText = row.fields.front().text.data(),
                  .iImage = item.image,
                  .lParam = key};
    const int index = ZWLSendItemMessage(control->window, kSelf, LVM_INSERTITEMA, 0, &first);
    if (index >= 0 && ShowTexts(control->window, index, row.fields, 1))
        return index;
    if (index >= 0)
        ListView_DeleteItem(control->window, index);
    control->list.rows.erase(key);
    return -1;
}

bool ZWLListView::SetItem(const ZWLListItem& item) const {
    const ControlPtr control = List(dialog_, id_);
    ListRow* row = control ? FindRow(control->list, KeyOf(control->window, item.index)) : nullptr;
    if (!row)
        return false;
    row->fields = Formatted(control->list, item.fields);
    return ShowTexts(control->window, item.index, row->fields, 0) && SetImage(item.index, item.image);
}

bool ZWLListView::SetImage(int index, int image) const {
    LVITEMA item{.mask = LVIF_IMAGE, .iItem = index, .iImage = image};
    const ControlPtr control = List(dialog_, id_);
    return control && ZWLSendItemMessage(control->window, kSelf, LVM_SETITEMA, 0, &item);
}

bool ZWLListView::Delete(int index) const {
    const ControlPtr control = List(dialog_, id_);
    if (!control)
        return false;
    const LPARAM key = KeyOf(control->window, index);
    const auto updating = Updating(control->list);
    if (!ListView_DeleteItem(control->window, index))
        return false;
    control->list.rows.erase(key);
    return true;
}

bool ZWLListView::DeleteAll() const {
    const ControlPtr control = List(dialog_, id_);
    if (!control)
        return false;
    const auto updating = Updating(control->list);
    if (!ListView_DeleteAllItems(control->window))
        return false;
    control->list.rows.clear();
    return true;
}

int ZWLListView::Count() const {
    const ControlPtr control = List(dialog_, id_);
    return control ? ListView_GetItemCount(control->window) : 0;
}

std::optional<ZWLListItem> ZWLListView::GetItem(int index) const {
    const ControlPtr control = List(dialog_, id_);
    LVITEMA item{
        .mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM, .iItem = index, .stateMask = LVIS_FOCUSED | LVIS_SELECTED};
    if (!control || index < 0 || !ZWLSendItemMessage(control->window, kSelf, LVM_GETITEMA, 0, &item))
        return std::nullopt;
    const ListRow* row = FindRow(control->list, item.lParam);
    if (!row)
        return std::nullopt;
    return ZWLListItem{index, item.iImage, row->fields, (item.state & LVIS_FOCUSED) != 0,
                       (item.state & LVIS_SELECTED) != 0};
}

std::optional<ZWLListItem> ZWLListView::GetNext(int index, ZWLRows which) const {
    const ControlPtr control = List(dialog_, id_);
    if (!control || which == ZWLRows::Any)
        return GetItem(index + 1);
    const int next =
        ListView_GetNextItem(control->window, index, which == ZWLRows::Focused ? LVNI_FOCUSED : LVNI_SELECTED);
    return next > index ? GetItem(next) : std::nullopt;
}

const ZWLRowString* ZWLListView::Fields(int index) const {
    const ControlPtr control = List(dialog_, id_);
    return control ? RowFields(*control, index) : nullptr;
}

bool ZWLListView::SetState(int index, unsigned mask, unsigned state) const {
    const ControlPtr control = List(dialog_, id_);
    if (control)
        SetRowState(*control, index, mask & (LVIS_FOCUSED | LVIS_SELECTED), state);
    return static_cast<bool>(control);
}

bool ZWLListView::EnsureVisible(int index) const {
    const ControlPtr control = List(dialog_, id_);
    return control && ListView_EnsureVisible(control->window, index, FALSE);
}

bool ZWLListView::SetView(ZWLView view) const {
    constexpr LONG kStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    return SetStyleBits(List(dialog_, id_), LVS_TYPEMASK, kStyles[static_cast<int>(view)]);
}

bool ZWLListView::SetAutoArrange(bool on) const {
    return SetStyleBits(List(dialog_, id_), LVS_AUTOARRANGE, on ? LVS_AUTOARRANGE : 0);
}

bool ZWLListView::SetSticky(bool on) const {
    const ControlPtr control = List(dialog_, id_);
    if (control)
        control->list.sticky = on;
    return static_cast<bool>(control);
}

bool ZWLListView::SetDropTarget(int targetId) const {
    const ControlPtr control = List(dialog_, id_);
    if (!control)
        return false;
    const ControlPtr target = List(control.dialog->window, targetId);
    control->list.dropTarget = target ? target->window : nullptr;
    return true;
}

bool ZWLListView::Sort(int column) const {
    const ControlPtr control = List(dialog_, id_);
    if (!control || static_cast<size_t>(column) >= control->list.columns.size())
        return false;
    SortRows(*control, column);
    return true;
}

}  // namespace qov
