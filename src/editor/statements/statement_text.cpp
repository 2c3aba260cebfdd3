#include "editor/statements/statement_text.h"

#include <algorithm>

#include "engine/util/text.h"
#include "script/language/cmd_parser.h"
#include "script/language/cmd_tokenizer.h"

namespace qov {
namespace {

bool SameValues(const CmdLine& a, const CmdLine& b) {
    return a.entries.size() == b.entries.size() && std::ranges::all_of(a.entries, [&](const CmdLineEntry& entry) {
               const CmdValue* other = CmdLineFind(b, entry.ref->def->id);
               return other && *other == entry.value;
           });
}

}  // namespace

bool NamesAnInclude(std::string_view written) {
    CmdTokenizer tokens(written);
    for (auto token = tokens.Next(); token && token->kind != CMD_TOK_END; token = tokens.Next()) {
        if (token->kind == CMD_TOK_AT)
            return true;
    }
    return false;
}

bool PathNeedsQuotes(std::string_view text) {
    return std::ranges::any_of(text, [](unsigned char c) { return c <= '/' || c > '{'; }) ||
           text.find_first_of(";=@") != text.npos;
}

bool FitsInQuotes(std::string_view text) {
    return text.size() <= kMaxTokenLength && text.find_first_of("\"\r\n") == text.npos;
}

std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

std::string QuotedIfNeeded(std::string_view text) {
    return text.empty() || PathNeedsQuotes(text) ? Quoted(text) : std::string(text);
}

std::string NormalisedStatement(const CmdLine& line, std::string_view written) {
    if (NamesAnInclude(written))
        return std::string(written);
    if (const auto formatted = CmdLineFormat(line)) {
        if (const auto reread = ScriptParseStatement(*formatted); reread && SameValues(line, *reread))
            return *formatted;
    }
    return std::string(written);
}

CmdLine ParsedOrEmpty(std::string_view statement) {
    return ScriptParseStatement(statement).ValueOr({});
}

std::string TextOf(const CmdLine& line, ScriptParamId id) {
    return CmdLineGetString(line, id).ValueOr({});
}

bool IsYes(const CmdLine& line, ScriptParamId id) {
    return CmdLineGetBool(line, id).ValueOr(false);
}

const CmdLine& LineThatSets(ScriptParamId id, const CmdLine& statement, const CmdLine& globals) {
    return CmdLineFind(statement, id) ? statement : globals;
}

}  // namespace qov
