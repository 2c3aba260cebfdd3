// The layout of a script file (*.kjs): reading one into a document, checking its blocks, and writing it back.
#pragma once

#include "editor/document/script_document.h"
#include "editor/document/text_line_reader.h"

namespace qov {

struct LoadedScript {
    ScriptDocument document;
    std::vector<std::string> errors;  // for each line that does not parse or is out of place, each block left open
    bool isScript = false;            // false when lines were refused and no statement was read
};

LoadedScript ParseScriptFile(std::string fileName, TextLineReader& reader);
std::string FormatScriptFile(const ScriptDocument& document);

}  // namespace qov
