#include "editor/window/step_tree.h"

#include <unordered_map>

#include "script/language/password_scrambler.h"

namespace qov {

void StepTree::Show(const EditorStep& root, StepId selection) const {
    HTREEITEM selected = nullptr;
    ShowChildren(nullptr, {&root, 1}, selection, selected);
    if (const auto rootItem = view_.GetRoot())
        view_.Expand(rootItem->item);
    if (selected) {
        view_.Select(selected);
        view_.EnsureVisible(selected);
    }
}

// Steps are added, rewritten and removed, but never change places.
void StepTree::ShowChildren(HTREEITEM parent, std::span<const EditorStep> steps, StepId selection,
                            HTREEITEM& selected) const {
    std::unordered_map<StepId, ZWLTreeItem> shown;
    for (auto item = view_.GetChild(parent); item; item = view_.GetNext(item->item))
        shown.emplace(item->data, *item);

    HTREEITEM previous = TVI_FIRST;
    for (const EditorStep& step : steps) {
        const int image = static_cast<int>(step.kind);
        ZWLTreeItem item{
            .text = ScriptMaskPassword(step.text), .image = image, .selectedImage = image, .data = step.id};
        if (const auto old = shown.extract(step.id)) {
            item.item = old.mapped().item;
            if (old.mapped().text != item.text || old.mapped().image != image)
                view_.Set(item);
        } else {
            item.item = view_.Insert(parent, item, previous);
        }
        if (!item.item)
            continue;
        if (step.id == selection)
            selected = item.item;
        ShowChildren(item.item, step.children, selection, selected);
        previous = item.item;
    }
    for (const auto& [id, gone] : shown)
        view_.Delete(gone.item);
}

std::optional<SelectedStep> StepTree::Selected() const {
    const auto item = view_.GetSelected();
    if (!item)
        return std::nullopt;
    const auto parent = view_.GetParent(item->item);
    return SelectedStep{.id = item->data,
                        .kind = static_cast<ScriptStepKind>(item->image),
                        .topLevel = parent && parent->image == static_cast<int>(ScriptStepKind::Script),
                        .expanded = item->expanded};
}

}  // namespace qov
