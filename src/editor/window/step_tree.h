// The tree control that shows a document.
#pragma once

#include "editor/document/script_document.h"
#include "zwl/tree_view.h"

namespace qov {

struct SelectedStep {
    StepId id;
    ScriptStepKind kind;
    bool topLevel;  // a child of the root
    bool expanded;
};

class StepTree {
public:
    StepTree(HWND dialog, int id) : view_(dialog, id) {}

    void Clear() const { view_.DeleteAll(); }

    // Brings the items in line with the steps and selects one. Items that stay keep their state, so Clear comes first
    // when the document is another one.
    void Show(const EditorStep& root, StepId selection) const;

    std::optional<SelectedStep> Selected() const;

private:
    void ShowChildren(HTREEITEM parent, std::span<const EditorStep> steps, StepId selection, HTREEITEM& selected) const;

    ZWLTreeView view_;
};

}  // namespace qov
