// Whatever the editor loads, it saves as a file that then saves as itself, and a line that does not parse, or stands
// where it cannot, is reported and kept as it was written; no other line of a saved file is reported. The editor does
// not model an xCONNECT's link either, so its xCONNECT and xCONNECTEND lines are kept as written too.
#include <cstdint>
#include <cstdlib>

#include "../editor/script_text.h"
#include "script/language/cmd_parser.h"

namespace {

bool KeptAsWrittenWhenSaved(std::string_view line) {
    const auto parsed = qov::ScriptParseStatement(line);
    if (!parsed)
        return true;
    const uint32_t command = qov::CmdLineGetCommandId(*parsed);
    return command == qov::SCMD_XCONNECT || command == qov::SCMD_XCONNECTEND;
}

bool KeepsEveryLineThatIsNotModelled(std::string from, const std::string& into) {
    qov::TextLineReader reader = qov::test::ReaderOf(std::move(from));
    while (const auto line = qov::ReadTextLine(reader)) {
        if (KeptAsWrittenWhenSaved(*line) && into.find(*line + "\r\n") == into.npos)
            return false;
    }
    return true;
}

// A line is reported on loading only when it was kept as written, so no more lines are reported than were kept so.
size_t KeptAsWritten(const qov::EditorStep& step) {
    size_t count = step.kind == qov::ScriptStepKind::UserCommand;
    for (const qov::EditorStep& child : step.children)
        count += KeptAsWritten(child);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qov;
    constexpr size_t kShorterThanALine = 400;
    const std::string text(data, data + std::min(size, kShorterThanALine));
    if (text.find('@') != text.npos)  // would include this machine's files
        return 0;

    // The same lines in a CONNECT block, and after an xCONNECT, where a block is not needed.
    for (const char* start : {"Script\nConnect a\nCopy a b ", "Script\nxConnect a\nCopy a b "}) {
        const std::string loaded = start + text;
        const std::string saved = FormatScriptFile(test::LoadText(loaded).document);
        const LoadedScript again = test::LoadText(saved);
        const std::string settled = FormatScriptFile(again.document);
        if (again.errors.size() > KeptAsWritten(again.document.root))
            std::abort();
        if (!KeepsEveryLineThatIsNotModelled(loaded, saved) || !KeepsEveryLineThatIsNotModelled(saved, settled) ||
            FormatScriptFile(test::LoadText(settled).document) != settled)
            std::abort();
    }
    return 0;
}
