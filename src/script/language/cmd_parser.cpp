#include "script/language/cmd_parser.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "common/basics/strings.h"
#include "script/language/cmd_tokenizer.h"

namespace qov {
namespace {

constexpr size_t kMaxValueLength = kMaxTokenLength + 1;
constexpr size_t kMaxIncludedTokens = 32;
constexpr int kMaxIncludedLine = 510;

// The tokens of a line, with those of included files in front of the rest. The first error sticks, and from then on
// the stream is at its end: a caller reads like the grammar and checks once.
class TokenStream {
public:
    explicit TokenStream(std::string_view text) : tokenizer_(text) { Advance(); }

    CmdError Error() const { return error_; }
    uint32_t Column() const { return column_; }

    void Fail(CmdError error) {
        if (error_ == CMDERR_NONE)
            error_ = error;
    }

    CmdTokenKind Peek() const {
        if (error_ != CMDERR_NONE)
            return CMD_TOK_END;
        return included_.empty() ? lookAhead_.kind : included_[nextIncluded_].kind;
    }

    CmdToken Read() {
        if (error_ != CMDERR_NONE)
            return {};
        if (!included_.empty())
            return ReadIncluded();
        CmdToken token = std::move(lookAhead_);
        column_ = token.column;
        Advance();
        return token;
    }

    bool Skip(CmdTokenKind kind) {
        const bool present = Peek() == kind;
        if (present)
            Read();
        return present;
    }

    void Include(std::string_view line) {
        CmdTokenizer tokenizer(line);
        for (bool ended = false; !ended && error_ == CMDERR_NONE;) {
            const auto token = tokenizer.Next();
            Fail(token.Error());
            if (included_.size() == kMaxIncludedTokens)
                Fail(CMDERR_INCLUDE_FULL);
            ended = token->kind == CMD_TOK_END;
            included_.push_back({ended ? CMD_TOK_BLANK : token->kind, token->text});
        }
    }

private:
    void Advance() {
        const auto token = tokenizer_.Next();
        Fail(token.Error());
        lookAhead_ = *token;
    }

    // Tokens count against the limit until all are read, which is what stops a file that includes itself.
    CmdToken ReadIncluded() {
        CmdToken token = std::move(included_[nextIncluded_++]);
        if (nextIncluded_ == included_.size()) {
            included_.clear();
            nextIncluded_ = 0;
        }
        return token;
    }

    CmdTokenizer tokenizer_;
    CmdToken lookAhead_;
    std::vector<CmdToken> included_;
    size_t nextIncluded_ = 0;
    uint32_t column_ = 0;
    CmdError error_ = CMDERR_NONE;
};

bool StartsValue(CmdTokenKind kind) {
    return kind == CMD_TOK_WORD || kind == CMD_TOK_IDENT || kind == CMD_TOK_NUMBER || kind == CMD_TOK_QUOTED;
}

// Tokens that touch form one value, of the first one's kind: 12:00:00, 1/2/2010.
CmdToken ReadValue(TokenStream& tokens) {
    CmdToken value = tokens.Read();
    if (!StartsValue(value.kind))
        tokens.Fail(CMDERR_SYNTAX);
    while (value.kind != CMD_TOK_QUOTED && (StartsValue(tokens.Peek()) || tokens.Peek() == CMD_TOK_SWITCH)) {
        value.text += tokens.Read().text;
        if (value.text.size() > kMaxValueLength)
            tokens.Fail(CMDERR_TOO_LONG);
    }
    return value;
}

CmdResult<CmdValue> ToYesNo(const CmdToken& value) {
    if (value.kind != CMD_TOK_IDENT && value.kind != CMD_TOK_QUOTED)
        return CMDERR_SYNTAX;
    const bool yes = EqualsIgnoringCase(value.text, "Yes");
    if (!yes && !EqualsIgnoringCase(value.text, "No"))
        return CMDERR_NOT_YESNO;
    return CmdValue(yes);
}

CmdResult<CmdValue> ToInteger(const CmdToken& value, const std::optional<CmdRange>& range) {
    if (value.kind != CMD_TOK_NUMBER)
        return CMDERR_SYNTAX;
    uint32_t number = 0;
    const bool fits =
        std::from_chars(value.text.data(), value.text.data() + value.text.size(), number).ec == std::errc();
    if (!fits || (range && (number < range->min || number > range->max)))
        return CMDERR_RANGE;
    return CmdValue(number);
}

CmdResult<CmdValue> ToKeyword(const CmdToken& value, CmdKeywordList words) {
    if (value.kind != CMD_TOK_IDENT && value.kind != CMD_TOK_NUMBER)
        return CMDERR_SYNTAX;
    for (uint32_t index = 0; index < words.size(); ++index) {
        if (EqualsIgnoringCase(words[index], value.text))
            return CmdValue(CmdKeyword{words[index], index});
    }
    return CMDERR_UNKNOWN_KEYWORD;
}

// A switch without a value says Yes, and so suits no other kind of parameter.
CmdResult<CmdValue> Convert(const CmdParamDef& def, const std::optional<CmdToken>& value) {
    if (!value)
        return def.kind == CmdParamKind::YesNo ? CmdResult<CmdValue>(CmdValue(true)) : CMDERR_SYNTAX;
    switch (def.kind) {
    case CmdParamKind::String: return CmdValue(value->text);
    case CmdParamKind::YesNo: return ToYesNo(*value);
    case CmdParamKind::Integer: return ToInteger(*value, def.range);
    case CmdParamKind::Keyword: return ToKeyword(*value, def.keywords);
    }
    return CMDERR_INTERNAL;
}

void StoreComment(CmdToken comment, CmdLine& line) {
    line.comment = std::move(comment.text);
    line.commentColumn = comment.column;
}

// Reads what follows a command word.
class ParameterReader {
public:
    ParameterReader(const CmdParser& parser, const CmdCommandDef& command, TokenStream& tokens, CmdLine& line)
        : parser_(parser), params_(command.params), tokens_(tokens), line_(line) {}

    void ReadAll() {
        while (tokens_.Peek() != CMD_TOK_END) {
            switch (tokens_.Peek()) {
            case CMD_TOK_BLANK: tokens_.Read(); break;
            case CMD_TOK_COMMENT: StoreComment(tokens_.Read(), line_); break;
            case CMD_TOK_AT: ReadInclude(); break;
            case CMD_TOK_SWITCH: ReadSwitch(); break;
            case CMD_TOK_COMMA:
            case CMD_TOK_EQUALS: tokens_.Fail(CMDERR_SYNTAX); break;
            default: ReadValueOrAssignment(); break;
            }
        }
        if (!HasEachRequiredValueOnce())
            tokens_.Fail(CMDERR_SYNTAX);
    }

private:
    void ReadInclude() {
        tokens_.Read();
        const CmdToken name = ReadValue(tokens_);
        if (tokens_.Error() != CMDERR_NONE)
            return;
        const auto lines = parser_.readInclude(name.text);
        tokens_.Fail(lines.Error());
        for (const std::string& text : *lines)
            tokens_.Include(text);
    }

    void ReadSwitch() {
        tokens_.Read();
        const CmdToken name = tokens_.Read();
        if (name.kind != CMD_TOK_IDENT)
            tokens_.Fail(CMDERR_SYNTAX);
        if (tokens_.Skip(CMD_TOK_EQUALS))
            BindNamed(name.text, ReadValue(tokens_));
        else
            BindNamed(name.text, std::nullopt);
    }

    void ReadValueOrAssignment() {
        const CmdToken value = ReadValue(tokens_);
        if (tokens_.Skip(CMD_TOK_EQUALS))
            return BindNamed(value.text, ReadValue(tokens_));

        ++positionals_;
        Bind([this](const CmdParamRef& ref) { return ref.position == positionals_; }, value);
        tokens_.Skip(CMD_TOK_COMMA);
    }

    void BindNamed(std::string_view name, const std::optional<CmdToken>& value) {
        Bind([name](const CmdParamRef& ref) { return EqualsIgnoringCase(ref.def->name, name); }, value);
    }

    template <class Predicate>
    void Bind(Predicate isMeant, const std::optional<CmdToken>& value) {
        const auto ref = std::find_if(params_.begin(), params_.end(), isMeant);
        if (ref == params_.end())
            tokens_.Fail(CMDERR_UNKNOWN_PARAM);
        if (tokens_.Error() != CMDERR_NONE)
            return;

        repeatedRequired_ |= ref->required && CmdLineFind(line_, ref->def->id);
        const auto converted = Convert(*ref->def, value);
        tokens_.Fail(converted ? CmdLineAddValue(line_, *ref, *converted) : converted.Error());
    }

    bool HasEachRequiredValueOnce() const {
        return !repeatedRequired_ && std::all_of(params_.begin(), params_.end(), [this](const CmdParamRef& ref) {
            return !ref.required || CmdLineFind(line_, ref.def->id);
        });
    }

    const CmdParser& parser_;
    std::span<const CmdParamRef> params_;
    TokenStream& tokens_;
    CmdLine& line_;
    size_t positionals_ = 0;
    bool repeatedRequired_ = false;
};

void ReadLine(const CmdParser& parser, TokenStream& tokens, CmdLine& line) {
    tokens.Skip(CMD_TOK_BLANK);
    const CmdToken first = tokens.Read();
    if (first.kind == CMD_TOK_COMMENT)
        return StoreComment(first, line);
    if (first.kind == CMD_TOK_END)
        return;
    if (first.kind != CMD_TOK_IDENT)
        return tokens.Fail(CMDERR_NO_COMMAND);

    const auto command = std::find_if(parser.commands.begin(), parser.commands.end(), [&](const CmdCommandDef* def) {
        return EqualsIgnoringCase(def->name, first.text);
    });
    if (command == parser.commands.end())
        return tokens.Fail(CMDERR_UNKNOWN_COMMAND);

    ParameterReader(parser, **command, tokens, line).ReadAll();
    if (tokens.Error() == CMDERR_NONE)
        line.command = *command;
}

}  // namespace

CmdResult<std::vector<std::string>> CmdReadIncludeFile(const std::string& name) {
    const auto close = [](std::FILE* open) { std::fclose(open); };
    const std::unique_ptr<std::FILE, decltype(close)> file(std::fopen(name.c_str(), "r"), close);
    if (!file)
        return CMDERR_INCLUDE_OPEN;

    // Each line makes at least one token, so there is no need to read more of them than can be queued.
    std::vector<std::string> lines;
    char piece[kMaxIncludedLine + 1];
    while (lines.size() <= kMaxIncludedTokens && std::fgets(piece, sizeof piece, file.get())) {
        const std::string_view text = piece;
        lines.emplace_back(text.substr(0, text.find('\n')));
    }
    if (std::ferror(file.get()))
        return std::feof(file.get()) ? CMDERR_INCLUDE_READ : CMDERR_READ;
    return lines;
}

CmdParser CmdParserCreate() {
    CmdParser parser{ScriptGrammar.size()};
    for (const CmdCommandDef& command : ScriptGrammar)
        parser.commands.push_back(&command);
    return parser;
}

CmdError CmdParserAddCommand(CmdParser& parser, const CmdCommandDef& command) {
    if (parser.commands.size() >= parser.maxCommands)
        return CMDERR_TABLE_FULL;
    parser.commands.push_back(&command);
    return CMDERR_NONE;
}

CmdError CmdParserParse(CmdParser& parser, std::string_view text, CmdLine& line) {
    line.command = nullptr;
    line.entries.clear();
    StoreComment({}, line);

    TokenStream tokens(text);
    ReadLine(parser, tokens, line);
    if (tokens.Error() != CMDERR_NONE)
        parser.lastError = {tokens.Error(), tokens.Column(), text};
    return tokens.Error();
}

CmdParseError CmdParserGetError(CmdParser& parser) {
    return std::exchange(parser.lastError, {});
}

CmdResult<CmdLine> ScriptParseStatement(std::string_view text) {
    CmdParser parser = CmdParserCreate();
    CmdLine line;
    if (const CmdError error = CmdParserParse(parser, text, line))
        return error;
    return line;
}

}  // namespace qov
