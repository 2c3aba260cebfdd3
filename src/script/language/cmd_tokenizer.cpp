#include "script/language/cmd_tokenizer.h"

#include <algorithm>

#include "common/basics/strings.h"

namespace qov {
namespace {

bool IsOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

bool IsSpace(char c) {
    return IsOneOf(c, " \t\r\n\v\f");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The upper half of a code page holds letters that paths may start with.
bool IsPrintable(char c) {
    return static_cast<unsigned char>(c) >= ' ' && c != '\x7F';
}

bool ContinuesName(char c) {
    return !IsSpace(c) && !IsOneOf(c, "\",/;=@");
}

bool ContinuesIdentifier(char c) {
    return IsDigit(c) || c == '_' || (AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z');
}

CmdTokenKind PunctuationKind(char c) {
    switch (c) {
    case '@': return CMD_TOK_AT;
    case ',': return CMD_TOK_COMMA;
    case '=': return CMD_TOK_EQUALS;
    default: return CMD_TOK_SWITCH;
    }
}

}  // namespace

template <class Predicate>
std::string_view CmdTokenizer::TakeWhile(Predicate belongs) {
    const size_t start = position_;
    while (position_ < line_.size() && belongs(line_[position_]))
        ++position_;
    return line_.substr(start, position_ - start);
}

CmdResult<CmdToken> CmdTokenizer::Next() {
    const auto token = [column = static_cast<uint32_t>(position_ + 1)](CmdTokenKind kind,
                                                                       std::string_view text) -> CmdResult<CmdToken> {
        if (text.size() > kMaxTokenLength)
            return CMDERR_TOO_LONG;
        return CmdToken{kind, std::string(text), column};
    };
    if (position_ == line_.size())
        return token(CMD_TOK_END, "");

    const char first = line_[position_];
    if (IsSpace(first)) {
        TakeWhile(IsSpace);
        return token(CMD_TOK_BLANK, " ");
    }
    if (first == '"') {
        ++position_;
        const std::string_view text = TakeWhile([](char c) { return c != '"'; });
        if (position_ == line_.size())
            return CMDERR_OPEN_QUOTE;
        ++position_;
        return token(CMD_TOK_QUOTED, text);
    }
    if (first == ';')
        return token(CMD_TOK_COMMENT, TakeWhile([](char) { return true; }).substr(1));
    if (IsOneOf(first, "@,=/-"))
        return token(PunctuationKind(first), line_.substr(position_++, 1));
    if (IsDigit(first))
        return token(CMD_TOK_NUMBER, TakeWhile(IsDigit));
    if (!IsPrintable(first))
        return CMDERR_BAD_CHAR;

    const std::string_view name = TakeWhile(ContinuesName);
    return token(std::all_of(name.begin(), name.end(), ContinuesIdentifier) ? CMD_TOK_IDENT : CMD_TOK_WORD, name);
}

}  // namespace qov
