#include "filemanager/model/row_order.h"

#include "engine/util/text.h"

namespace qov {
namespace {

enum class RowKind { Parent, Folder, File };

RowKind KindOf(const ZWLRowString& row) {
    if (row[kExtensionColumn].text != kFolderRowMark)
        return RowKind::File;
    return row[kNameColumn].text == kParentRowName ? RowKind::Parent : RowKind::Folder;
}

template <class Value>
int Compare(const Value& a, const Value& b) {
    return (a > b) - (a < b);
}

int CompareColumn(const ZWLRowString& a, const ZWLRowString& b, PaneColumn column, DateOrder dateOrder) {
    switch (column) {
    case kSizeColumn: return Compare(a[column].Bytes(), b[column].Bytes());
    case kDateColumn:
        return Compare(QovDateTextReorder(a[column].text, dateOrder), QovDateTextReorder(b[column].text, dateOrder));
    default: return QovStrCmpI(a[column].text, b[column].text);
    }
}

}  // namespace

int BrowseCompareItems(const ZWLRowString& a, const ZWLRowString& b, const SortSettings& sort, DateOrder dateOrder) {
    const RowKind kind = KindOf(a);
    if (kind != KindOf(b))
        return Compare(kind, KindOf(b));
    if (kind != RowKind::File)
        return CompareColumn(a, b, kNameColumn, dateOrder);

    int order = CompareColumn(a, b, sort.column, dateOrder);
    if (order == 0)
        order = CompareColumn(a, b, sort.column == kNameColumn ? kExtensionColumn : kNameColumn, dateOrder);
    return sort.descending ? -order : order;
}

}  // namespace qov
