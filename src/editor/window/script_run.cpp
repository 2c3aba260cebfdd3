#include "editor/window/script_run.h"

#include <rurov.h>

#include "common/basics/strings.h"

namespace qov {
namespace {

std::vector<ScriptStep> StepsBelow(const EditorStep& parent) {
    std::vector<ScriptStep> steps;
    for (const EditorStep& step : parent.children)
        steps.push_back({step.kind, step.text, StepsBelow(step)});
    return steps;
}

}  // namespace

void PrepareScriptRun(QvSession& session, HWND editor, const ScriptDocument& document, std::string scriptName) {
    static const bool closeOnFinish = PxrProfileSwitch("QOV", "CloseOnFinish", 1);
    static const bool topMost = PxrProfileSwitch("QOV", "TopMost", 0);

    session.request = ScriptRequest{std::move(scriptName), StepsBelow(document.root)};
    session.owner = editor;
    session.closeOnFinish = closeOnFinish;
    session.topMost = topMost;
}

std::string RunOutcomeText(QovResult result, uint32_t extended) {
    if (result == QovResult::Ok)
        return "Script ended successfully.";
    const std::string text = Format("Script Error %u : %s.", ToCode(result), QovErrorFind(result).text);
    return extended ? text + Format(" Extended error code : %u", extended) : text;
}

}  // namespace qov
