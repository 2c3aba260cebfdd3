#include "zwl/tree_view.h"

#include <climits>
#include <cstring>

#include "zwl/internal/controls.h"
#include "zwl/items.h"

namespace qov {
namespace {

constexpr UINT kWholeItem = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;

ControlPtr Tree(HWND dialog, int id) {
    return ZWLGetControl(dialog, id, ControlClass::TreeView);
}

LRESULT Send(const ControlPtr& tree, UINT message, WPARAM wParam, const void* data) {
    return tree ? ZWLSendItemMessage(tree->window, kSelf, message, wParam, data) : 0;
}

HTREEITEM Related(const ControlPtr& tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, relation, item));
}

bool IsExpanded(const ZWLCtlRec& tree, HTREEITEM item) {
    const LRESULT state =
        ZWLSendItemMessage(tree.window, kSelf, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED);
    return (state & TVIS_EXPANDED) != 0;
}

TVITEMA Describe(const ZWLCtlRec& tree, const ZWLTreeItem& item, UINT mask) {
    return {.mask = mask,
            .hItem = item.item,
            .pszText = const_cast<char*>(item.text.c_str()),
            .iImage = item.image,
            .iSelectedImage = item.selectedImage + tree.tree.iconCount,
            .lParam = static_cast<LPARAM>(item.data)};
}

bool Write(const ControlPtr& tree, const ZWLTreeItem& item, UINT mask) {
    if (!tree || !item.item)
        return false;
    const TVITEMA description = Describe(*tree, item, mask);
    return Send(tree, TVM_SETITEMA, 0, &description);
}

void SetOutlineImages(ZWLCtlRec& box, std::span<const HICON> normal, std::span<const HICON> selected) {
    const auto images = [](std::span<const HICON> icons) {
        std::vector<UniqueBitmap> made;
        for (const HICON icon : icons)
            made.push_back(MakeBoxImage(icon, ZWLColor(ZWLColorCode::White)));
        return made;
    };
    box.kind = ZWL_KIND_TREE;
    box.box.normalImages = images(normal);
    box.box.selectedImages = images(selected);
}

}  // namespace

bool ZWLTreeView::Icons(std::span<const HICON> normal, std::span<const HICON> selected) const {
    if (const ControlPtr box = ZWLGetControl(dialog_, id_, ControlClass::ListBox)) {
        SetOutlineImages(*box, normal, selected);
        return true;
    }
    const ControlPtr tree = Tree(dialog_, id_);
    if (!tree || normal.empty())
        return static_cast<bool>(tree);

    const int size = GetSystemMetrics(SM_CXSMICON);
    UniqueImageList images(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, normal.size() + selected.size(), 1));
    for (const auto icons : {normal, selected}) {
        for (const HICON icon : icons)
            ImageList_AddIcon(images.get(), icon);
    }
    Send(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, images.get());
    tree->tree = {std::move(images), static_cast<int>(normal.size())};
    return true;
}

HTREEITEM ZWLTreeView::Insert(HTREEITEM parent, const ZWLTreeItem& item, HTREEITEM after) const {
    const ControlPtr tree = Tree(dialog_, id_);
    if (!tree)
        return nullptr;
    TVINSERTSTRUCTA insertion{.hParent = parent ? parent : TVI_ROOT, .hInsertAfter = after};
    insertion.item = Describe(*tree, item, kWholeItem);
    return reinterpret_cast<HTREEITEM>(Send(tree, TVM_INSERTITEMA, 0, &insertion));
}

bool ZWLTreeView::Set(const ZWLTreeItem& item) const {
    return Write(Tree(dialog_, id_), item, kWholeItem);
}

bool ZWLTreeView::SetImage(HTREEITEM item, int image) const {
    return Write(Tree(dialog_, id_), {.image = image, .selectedImage = image, .item = item},
                 TVIF_IMAGE | TVIF_SELECTEDIMAGE);
}

bool ZWLTreeView::SetData(HTREEITEM item, uint32_t data) const {
    return Write(Tree(dialog_, id_), {.data = data, .item = item}, TVIF_PARAM);
}

bool ZWLTreeView::Delete(HTREEITEM item) const {
    // To the control, a null item means all of them.
    return item && Send(Tree(dialog_, id_), TVM_DELETEITEM, 0, item);
}

bool ZWLTreeView::DeleteAll() const {
    return Delete(TVI_ROOT);
}

bool ZWLTreeView::HoldRedraw(bool hold) const {
    const ControlPtr tree = Tree(dialog_, id_);
    if (!tree)
        return false;
    tree->tree.redrawHeld = hold;
    ZWLSetRedraw(tree->window, kSelf, !hold);
    return true;
}

std::optional<ZWLTreeItem> ZWLTreeView::Get(HTREEITEM item) const {
    const ControlPtr tree = Tree(dialog_, id_);
    if (!item)
        return std::nullopt;
    // The control does not tell a text's length: a text is whole when it leaves room for another character.
    for (size_t room = MAX_PATH;; room *= 4) {
        std::string buffer(room, '\0');
        TVITEMA read{.mask = kWholeItem | TVIF_STATE,
                     .hItem = item,
                     .stateMask = TVIS_EXPANDED,
                     .pszText = buffer.data(),
                     .cchTextMax = static_cast<int>(room)};
        if (!Send(tree, TVM_GETITEMA, 0, &read))
            return std::nullopt;
        if (std::strlen(read.pszText) + MB_LEN_MAX < room) {
            return ZWLTreeItem{read.pszText,
                               read.iImage,
                               read.iSelectedImage - tree->tree.iconCount,
                               static_cast<uint32_t>(read.lParam),
                               item,
                               (read.state & TVIS_EXPANDED) != 0};
        }
    }
}

std::optional<ZWLTreeItem> ZWLTreeView::GetSelected() const {
    return Get(Related(Tree(dialog_, id_), nullptr, TVGN_CARET));
}

std::optional<ZWLTreeItem> ZWLTreeView::GetChild(HTREEITEM item) const {
    return Get(Related(Tree(dialog_, id_), item, item ? TVGN_CHILD : TVGN_ROOT));
}

std::optional<ZWLTreeItem> ZWLTreeView::GetNext(HTREEITEM item) const {
    return item ? Get(Related(Tree(dialog_, id_), item, TVGN_NEXT)) : std::nullopt;
}

std::optional<ZWLTreeItem> ZWLTreeView::GetParent(HTREEITEM item) const {
    return item ? Get(Related(Tree(dialog_, id_), item, TVGN_PARENT)) : std::nullopt;
}

bool ZWLTreeView::Select(HTREEITEM item) const {
    return Send(Tree(dialog_, id_), TVM_SELECTITEM, TVGN_CARET, item);
}

bool ZWLTreeView::Expand(HTREEITEM item, bool expand) const {
    return item && Send(Tree(dialog_, id_), TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, item);
}

bool ZWLTreeView::EnsureVisible(HTREEITEM item) const {
    return item && Send(Tree(dialog_, id_), TVM_ENSUREVISIBLE, 0, item);
}

bool ZWLTreeView::ExpandPath(HTREEITEM item) const {
    const ControlPtr tree = Tree(dialog_, id_);
    if (!tree || !item)
        return false;
    const HTREEITEM firstVisible = Related(tree, nullptr, TVGN_FIRSTVISIBLE);
    // Each time drawing is turned on the control lays out the whole tree again, so a tree whose owner holds it while
    // adding thousands of items stays held.
    const bool held = tree->tree.redrawHeld;
    if (!held)
        ZWLSetRedraw(tree->window, kSelf, false);
    while ((item = Related(tree, item, TVGN_PARENT))) {
        if (!IsExpanded(*tree, item))
            Expand(item);
    }
    if (!held)
        ZWLSetRedraw(tree->window, kSelf, true);
    if (firstVisible)
        Send(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, firstVisible);
    return true;
}

}  // namespace qov
