// Parses a statement whose "@" includes the lines that follow it in the input.
#include <cstdlib>

#include "script/language/cmd_parser.h"
#include "script/language/password_scrambler.h"

using namespace qov;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the command, which random text would hardly ever spell.
    std::string statement(data + 1, data + size);
    if (data[0] < ScriptGrammar.size())
        statement.insert(0, std::string(ScriptGrammar[data[0]].name) + ' ');

    std::vector<std::string> included;
    for (size_t end; (end = statement.rfind('\n')) != std::string::npos; statement.resize(end))
        included.push_back(statement.substr(end + 1));

    CmdParser parser = CmdParserCreate();
    parser.readInclude = [&](const std::string&) { return included; };
    CmdLine line;
    if (CmdParserParse(parser, statement, line) == CMDERR_NONE) {
        if (CmdLineFormat(line)->size() > kMaxStatementLength)
            std::abort();
    } else if (CmdParserGetError(parser).column > statement.size() + 1) {
        std::abort();
    }

    ScriptMaskPassword(statement);
    PasswordScramble(statement, PasswordDirection::Unscramble, "01234567");
    return 0;
}
