// The layout of a script file (*.kjs): reading one into a document, checking its blocks, and writing it back.
#pragma once

#include "editor/document/script_document.h"
#include "editor/document/text_line_reader.h"

namespace qov {

struct LoadedScript {
    ScriptDocument document;
    std::vector<std::string> errors;  // one for each line that was dropped, and for each block left open
    bool isScript = false;            // false when lines were dropped and no statement was kept
};

LoadedScript ParseScriptFile(std::string fileName, TextLineReader& reader);
std::string FormatScriptFile(const ScriptDocument& document);

}  // namespace qov
