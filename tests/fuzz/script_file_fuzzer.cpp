// Whatever the editor loads, it saves as a file that then saves as itself, and whose only errors on loading are the
// lines that do not parse: those are kept as they were written.
#include <cstdint>
#include <cstdlib>

#include "../editor/script_text.h"
#include "script/language/cmd_parser.h"

namespace {

size_t LinesThatDoNotParse(std::string file) {
    qov::TextLineReader reader = qov::test::ReaderOf(std::move(file));
    size_t count = 0;
    while (const auto line = qov::ReadTextLine(reader))
        count += !qov::ScriptParseStatement(*line);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qov;
    constexpr size_t kShorterThanALine = 400;
    const std::string text(data, data + std::min(size, kShorterThanALine));
    if (text.find('@') != text.npos)  // would include this machine's files
        return 0;

    const std::string saved = FormatScriptFile(test::LoadText("Script\nConnect a\nCopy a b " + text).document);
    const LoadedScript again = test::LoadText(saved);
    if (again.errors.size() != LinesThatDoNotParse(saved))
        std::abort();
    const std::string settled = FormatScriptFile(again.document);
    if (FormatScriptFile(test::LoadText(settled).document) != settled)
        std::abort();
    return 0;
}
