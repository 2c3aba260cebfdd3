// A document's global settings: their values, and the SET lines that show, run and save them.
#pragma once

#include "editor/document/script_document.h"

namespace qov {

// What a new script starts with. They reach a run only as SET lines.
void ScriptEditApplyDefaults(ScriptDocument& document);

// For a script that is loaded: what its SET lines leave out must show as the run will have it.
void AssumeRunStartValues(ScriptDocument& document);

// What a statement at this step inherits: the global settings, and over them the switches of its block's CONNECT.
CmdLine SettingsAt(const ScriptDocument& document, StepId id);

// Lays the values of a SET statement over the settings. The SET lines stay as they are.
CmdError ScriptEditAddGlobal(ScriptDocument& document, std::string_view statement);

// Puts a SET statement under Global Settings, in the place of the line that set the same thing before.
void ScriptEditSetLine(ScriptDocument& document, const std::string& statement);

// Rewrites the SET lines from the values. Those that the Global Settings sheet has no control for are kept.
void ScriptEditShowGlobals(ScriptDocument& document);

}  // namespace qov
