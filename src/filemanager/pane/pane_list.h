// A pane's list view: its rows, found by name, with their selection and their order.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "filemanager/model/row.h"
#include "filemanager/model/row_order.h"
#include "zwl/list_view.h"

namespace qov {

struct SelectionTotals {
    uint32_t rows = 0;
    uint64_t bytes = 0;
};

// Rows are handed out as copies, and positions change with every sort: whoever waits for something keeps the name.
// Names are looked up as they are spelled first, and then without regard to case.
class PaneList {
public:
    // The list's images must be there already.
    PaneList(HWND window, int id, const SortSettings& sort, std::function<void()> onChange);
    PaneList(const PaneList&) = delete;
    PaneList& operator=(const PaneList&) = delete;

    const ZWLListView& View() const { return view_; }

    // Whether there is any row but "..".
    bool HasItems() const;

    std::optional<QovListRow> At(int index) const;
    std::optional<QovListRow> Find(const RowName& name) const;
    std::optional<QovListRow> Focused() const;

    // In list order, without "..".
    std::vector<QovListRow> Items() const { return Collect(ZWLRows::Any); }
    std::vector<QovListRow> Selected() const { return Collect(ZWLRows::Selected); }
    SelectionTotals SumSelection() const;

    // Adds a listed row at the end. The first row gets the focus.
    void BrowseAddRow(const QovListRow& row);
    // Rewrites the row of that name, or adds one.
    void Put(const QovListRow& row);
    // Rewrites the row `name` in place, perhaps with a new name. False when there is none.
    bool Replace(const RowName& name, const QovListRow& row);
    void PaneRemoveItem(const RowName& name);
    void Clear();

    void SetImage(const RowName& name, int image);
    // Gives every row the image that `choose` names for it.
    void SetImages(const std::function<int(const QovListRow&)>& choose);

    // Gives every row but ".." the selection that `choose` names for it.
    void Select(const std::function<bool(const RowName&, bool selected)>& choose);
    void ToggleFocusedAndAdvance();

    const SortSettings& Sort() const { return sort_; }
    // Moves the header's mark. The rows stay as they are until BrowseResort().
    void BrowseSetSortColumn(const SortSettings& sort);
    void BrowseResort();
    void ResortIfAutoArrange();

private:
    using Spellings = std::unordered_multimap<std::string, RowName>;

    void BrowseListInit();
    std::vector<QovListRow> Collect(ZWLRows which) const;
    Spellings::const_iterator FindSpelling(const RowName& name) const;
    int PaneFindName(const RowName& name) const;
    void Forget(const RowName& name);
    void MarkHeader(bool shown) const;
    void MakeRoomForSortMark() const;

    HWND window_;
    int id_;
    ZWLListView view_;
    SortSettings sort_;
    DateOrder dateOrder_;
    std::function<void()> onChange_;

    // Following a transfer looks up each file, mostly a new one or the one after the last. These two keep that from
    // costing a walk of the whole list.
    Spellings spellings_;  // by upper-case key
    mutable int lastFound_ = 0;
};

}  // namespace qov
