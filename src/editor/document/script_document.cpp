#include "editor/document/script_document.h"

#include <algorithm>

#include "editor/document/global_settings.h"
#include "editor/statements/one_step.h"
#include "editor/statements/step_kind_of.h"

namespace qov {
namespace {

size_t IndexOf(const EditorStep& parent, StepId id) {
    return static_cast<size_t>(std::ranges::find(parent.children, id, &EditorStep::id) - parent.children.begin());
}

void KeepBlockOpen(ScriptDocument& document, EditorStep& step) {
    if (step.kind == ScriptStepKind::Connect && step.children.empty())
        step.children.push_back({.id = ++document.lastId, .kind = ScriptStepKind::Placeholder});
}

}  // namespace

ScriptDocument NewScriptDocument(std::string fileName) {
    ScriptDocument document;
    document.root = {++document.lastId, ScriptStepKind::Script, std::move(fileName)};
    document.root.children.push_back({++document.lastId, ScriptStepKind::GlobalSettings, std::string(kGlobalSettings)});
    ScriptEditApplyDefaults(document);
    return document;
}

EditorStep* FindStep(EditorStep& root, StepId id) {
    EditorStep* parent = FindParent(root, id);
    if (!parent)
        return root.id == id ? &root : nullptr;
    return &parent->children[IndexOf(*parent, id)];
}

EditorStep* FindParent(EditorStep& root, StepId id) {
    for (EditorStep& child : root.children) {
        if (child.id == id)
            return &root;
        if (EditorStep* parent = FindParent(child, id))
            return parent;
    }
    return nullptr;
}

StepId ScriptEditInsertLine(ScriptDocument& document, const std::string& statement, EditorStep& parent, size_t index,
                            bool replace) {
    std::vector<EditorStep>& steps = parent.children;
    if (steps.size() == 1 && steps.front().kind == ScriptStepKind::Placeholder) {
        index = 0;
        replace = true;
    }

    StepId last = 0;
    for (std::string& text : ExpandOneStep(statement, LocalTimeNow())) {
        if (!std::exchange(replace, false))
            steps.insert(steps.begin() + static_cast<ptrdiff_t>(index), {.id = ++document.lastId});
        EditorStep& step = steps[index++];
        step.kind = StepKindOf(text);
        step.text = std::move(text);
        KeepBlockOpen(document, step);
        last = step.id;
    }
    return last;
}

StepId AddStep(ScriptDocument& document, StepId at, bool intoBlock, const std::string& statement) {
    EditorStep* parent = FindParent(document.root, at);
    if (!parent)
        return at;
    const size_t index = IndexOf(*parent, at);
    if (EditorStep& step = parent->children[index]; intoBlock && step.kind == ScriptStepKind::Connect)
        return ScriptEditInsertLine(document, statement, step, 0);
    return ScriptEditInsertLine(document, statement, *parent, index + 1);
}

StepId RewriteStep(ScriptDocument& document, StepId id, const std::string& statement) {
    EditorStep* parent = FindParent(document.root, id);
    return parent ? ScriptEditInsertLine(document, statement, *parent, IndexOf(*parent, id), true) : id;
}

StepId DeleteStep(ScriptDocument& document, StepId id) {
    EditorStep* parent = FindParent(document.root, id);
    if (!parent || id == document.Settings().id)
        return id;
    const size_t index = IndexOf(*parent, id);
    std::vector<EditorStep>& steps = parent->children;
    steps.erase(steps.begin() + static_cast<ptrdiff_t>(index));
    KeepBlockOpen(document, *parent);
    return steps.empty() ? parent->id : steps[std::min(index, steps.size() - 1)].id;
}

}  // namespace qov
