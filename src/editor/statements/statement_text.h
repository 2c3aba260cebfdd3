// Writing values and whole statements so that the parser reads back what was meant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/language/cmd_line.h"

namespace qov {

bool PathNeedsQuotes(std::string_view text);

// The language has no escapes, so a text with a quote in it cannot be written at all.
bool FitsInQuotes(std::string_view text);

std::string Quoted(std::string_view text);
std::string QuotedIfNeeded(std::string_view text);

// The included file's text is pasted into the parsed line, and what the file says may change before the line runs, so
// such a line is kept as it was written.
bool NamesAnInclude(std::string_view statement);

// The normal form of a parsed line, unless that form would mean something else: then the line as it was written. A
// line that includes a file keeps naming it.
std::string NormalisedStatement(const CmdLine& line, std::string_view written);

// An empty line when the statement does not parse.
CmdLine ParsedOrEmpty(std::string_view statement);

// These give an empty text and No for a parameter that the line lacks.
std::string TextOf(const CmdLine& line, ScriptParamId id);
bool IsYes(const CmdLine& line, ScriptParamId id);

// The statement when it has the parameter, else the script's global settings.
const CmdLine& LineThatSets(ScriptParamId id, const CmdLine& statement, const CmdLine& globals);

}  // namespace qov
