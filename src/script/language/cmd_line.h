// One parsed statement: command, typed values and comment; and its text form.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "script/language/cmd_error.h"
#include "script/language/grammar.h"

namespace qov {

struct CmdKeyword {
    std::string_view word;  // as the grammar spells it
    uint32_t index = 0;

    bool operator==(const CmdKeyword&) const = default;
};

// Nothing, a string, an integer, a keyword, or Yes/No.
using CmdValue = std::variant<std::monostate, std::string, uint32_t, CmdKeyword, bool>;

struct CmdLineEntry {
    const CmdParamRef* ref = nullptr;
    CmdValue value;
};

struct CmdLine {
    const CmdCommandDef* command = nullptr;  // null when the line has no statement
    std::vector<CmdLineEntry> entries;       // in the order first given, one for each parameter id
    size_t capacity = kScriptParamCount;
    std::string comment;         // what followed the semicolon
    uint32_t commentColumn = 0;  // of the semicolon, counted from 1; 0 when it came from an included file
};

inline constexpr size_t kAnyLength = std::string::npos;

ScriptCommandId CmdLineGetCommandId(const CmdLine& line);

// Null for a parameter that was not given.
const CmdValue* CmdLineFind(const CmdLine& line, ScriptParamId id);

// A value for a parameter that the line already holds replaces the earlier one in place.
[[nodiscard]] CmdError CmdLineAddValue(CmdLine& line, const CmdParamRef& ref, CmdValue value);
[[nodiscard]] CmdError CmdLineAddValues(CmdLine& target, const CmdLine& source);

// The getters fail with CMDERR_ABSENT or CMDERR_WRONG_KIND: CmdLineGetBool(line, SP_Delta).ValueOr(false).
CmdResult<bool> CmdLineGetBool(const CmdLine& line, ScriptParamId id);
// An integer, or the index of a keyword.
CmdResult<uint32_t> CmdLineGetInt(const CmdLine& line, ScriptParamId id);
// CMDERR_BUFFER_SMALL when the text is longer than maxLength.
CmdResult<std::string> CmdLineGetString(const CmdLine& line, ScriptParamId id, size_t maxLength = kAnyLength);
// CMDERR_INTERNAL when the comment is longer than maxLength.
CmdResult<std::string> CmdLineGetComment(const CmdLine& line, size_t maxLength = kAnyLength);

// A keyword as its enumeration: CmdLineGetKeyword<ErrorPolicy>(line, SP_OnError).
template <class Keyword>
CmdResult<Keyword> CmdLineGetKeyword(const CmdLine& line, ScriptParamId id) {
    const auto index = CmdLineGetInt(line, id);
    if (!index)
        return index.Error();
    return static_cast<Keyword>(*index);
}

inline std::string YesNo(bool value) {
    return value ? "Yes" : "No";
}

// One value as Name=value, in a form that the parser reads back as the same value.
std::string NamedValueText(const CmdLineEntry& entry);

// The line in its normal form. That form is lossy: it leaves out every "=No" but a leading one, and writes positional
// values in the order in which they were given. CMDERR_FORMAT_OVERFLOW when it is longer than maxLength,
// CMDERR_INTERNAL when a value has more than 255 characters.
CmdResult<std::string> CmdLineFormat(const CmdLine& line, size_t maxLength = kMaxStatementLength);

}  // namespace qov
