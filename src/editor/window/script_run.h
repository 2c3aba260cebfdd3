// Running the editor's script in the transfer status sheet.
#pragma once

#include <string>

#include "editor/document/script_document.h"
#include "status/session.h"

namespace qov {

// `session` is a fresh one.
void PrepareScriptRun(QvSession& session, HWND editor, const ScriptDocument& document, std::string scriptName);

// The line for the editor's message list.
std::string RunOutcomeText(QovResult result, uint32_t extended);

}  // namespace qov
