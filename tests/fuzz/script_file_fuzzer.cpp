// Whatever the editor loads, it saves as a file that loads without errors and then saves as itself.
#include <cstdint>
#include <cstdlib>

#include "../editor/script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qov;
    constexpr size_t kShorterThanALine = 400;
    const std::string text(data, data + std::min(size, kShorterThanALine));
    if (text.find('@') != text.npos)  // would include this machine's files
        return 0;

    const std::string saved = FormatScriptFile(test::LoadText("Script\nConnect a\nCopy a b " + text).document);
    const LoadedScript again = test::LoadText(saved);
    if (!again.errors.empty())
        std::abort();
    const std::string settled = FormatScriptFile(again.document);
    if (FormatScriptFile(test::LoadText(settled).document) != settled)
        std::abort();
    return 0;
}
