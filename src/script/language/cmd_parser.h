// The table-driven parser that turns one line of text into a CmdLine.
#pragma once

#include <functional>

#include "script/language/cmd_line.h"

namespace qov {

struct CmdParseError {
    CmdError code = CMDERR_NONE;
    uint32_t column = 0;    // of the latest token, counted from 1
    std::string_view text;  // the caller's own line, not a copy
};

// Gives the lines of the file that "@name" includes.
using CmdIncludeReader = std::function<CmdResult<std::vector<std::string>>(const std::string& name)>;
CmdResult<std::vector<std::string>> CmdReadIncludeFile(const std::string& name);

struct CmdParser {
    size_t maxCommands = 0;
    std::vector<const CmdCommandDef*> commands = {};  // matched in this order
    CmdIncludeReader readInclude = CmdReadIncludeFile;
    CmdParseError lastError = {};
};

// A parser for ScriptGrammar.
CmdParser CmdParserCreate();
[[nodiscard]] CmdError CmdParserAddCommand(CmdParser& parser, const CmdCommandDef& command);

// Empties the line and parses the text into it. After a failure the line holds what was bound before the error.
[[nodiscard]] CmdError CmdParserParse(CmdParser& parser, std::string_view text, CmdLine& line);

// Takes the record of the last failure out of the parser.
CmdParseError CmdParserGetError(CmdParser& parser);

// One statement, for callers that keep no parser and need no column.
CmdResult<CmdLine> ScriptParseStatement(std::string_view text);

}  // namespace qov
