// The script that the editor has open: a tree of steps under one root, and the global settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/language/cmd_line.h"
#include "status/step_kind.h"

namespace qov {

// The text of the branch that holds the SET lines. To the command dialogs it stands for those lines.
inline constexpr std::string_view kGlobalSettings = "Global Settings";

// Names a step for as long as its document lives; 0 names none.
using StepId = uint32_t;

struct EditorStep {
    StepId id = 0;
    ScriptStepKind kind = ScriptStepKind::Placeholder;
    std::string text;
    std::vector<EditorStep> children;
};

// The root's text is the file name. Its first child is Global Settings; CONNECT blocks, WAIT and RUN follow. A block
// always has children: its steps, or one placeholder.
struct ScriptDocument {
    EditorStep root;
    std::string description;
    CmdLine globals;  // the defaults, overlaid with every SET line
    StepId lastId = 0;

    EditorStep& Settings() { return root.children.front(); }
    const EditorStep& Settings() const { return root.children.front(); }
};

// No steps and no SET lines yet.
ScriptDocument NewScriptDocument(std::string fileName);

// Null for an unknown step, and for the parent of the root.
EditorStep* FindStep(EditorStep& root, StepId id);
EditorStep* FindParent(EditorStep& root, StepId id);

// Makes the statement the parent's child at `index`, in place of the child that is there when `replace` is set or when
// that child is a placeholder. A one-step inventory or message becomes the steps that it stands for. Returns the last
// step that was written.
StepId ScriptEditInsertLine(ScriptDocument& document, const std::string& statement, EditorStep& parent, size_t index,
                            bool replace = false);

// The editor's three changes to the steps. Each returns the step to select afterwards.
// With `intoBlock`, a step added at a CONNECT becomes the first of its block; otherwise it follows the given step.
StepId AddStep(ScriptDocument& document, StepId at, bool intoBlock, const std::string& statement);
StepId RewriteStep(ScriptDocument& document, StepId id, const std::string& statement);
StepId DeleteStep(ScriptDocument& document, StepId id);

}  // namespace qov
