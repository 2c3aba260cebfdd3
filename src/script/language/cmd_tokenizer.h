// Cuts one line of a script into tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/language/cmd_error.h"

namespace qov {

inline constexpr size_t kMaxTokenLength = 259;

enum CmdTokenKind : uint32_t {
    CMD_TOK_AT = 1,
    CMD_TOK_COMMA,
    CMD_TOK_COMMENT,  // its text is what follows the semicolon
    CMD_TOK_END,
    CMD_TOK_EQUALS,
    CMD_TOK_WORD,   // a name that is no identifier, such as a path
    CMD_TOK_IDENT,  // letters, digits and underscores
    CMD_TOK_NUMBER,
    CMD_TOK_SWITCH,  // "/" or "-"
    CMD_TOK_BLANK,
    CMD_TOK_QUOTED,  // its text is what stands between the quotes
};

struct CmdToken {
    CmdTokenKind kind = CMD_TOK_END;
    std::string text;
    uint32_t column = 0;  // counted from 1; 0 for a token of an included file
};

class CmdTokenizer {
public:
    // The line must outlive the tokenizer.
    explicit CmdTokenizer(std::string_view line) : line_(line.substr(0, line.find('\0'))) {}

    // At the end of the line, every call gives CMD_TOK_END.
    CmdResult<CmdToken> Next();

private:
    template <class Predicate>
    std::string_view TakeWhile(Predicate belongs);

    std::string_view line_;
    size_t position_ = 0;
};

}  // namespace qov
