#include "script/language/password_scrambler.h"

#include <algorithm>

#include "common/basics/bytes.h"
#include "common/basics/fixed_text.h"
#include "common/basics/strings.h"
#include "engine/util/text.h"
#include "script/language/des.h"
#include "script/language/grammar.h"

namespace qov {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kMask = "********";
constexpr auto npos = std::string_view::npos;

DesBytes ToDesBytes(std::string_view text) {
    DesBytes bytes;
    std::copy_n(text.begin(), bytes.size(), bytes.begin());
    return bytes;
}

std::string ApplyCipher(std::string_view blocks, std::string_view key, bool decipher) {
    const DesSchedule schedule = DesSetKey(ToDesBytes(key), decipher);
    std::string output;
    for (; !blocks.empty(); blocks.remove_prefix(sizeof(DesBytes))) {
        const DesBytes block = DesBlock(schedule, ToDesBytes(blocks));
        output.append(block.begin(), block.end());
    }
    return output;
}

std::optional<std::string> Scramble(std::string password, std::string_view key) {
    if (password.size() > kMaxPasswordLength)
        return std::nullopt;
    password.resize(kMaxPasswordLength, ' ');
    return HexText(AsBytes(ApplyCipher(password, key, false)));
}

std::optional<std::string> Unscramble(std::string_view digits, std::string_view key) {
    std::array<uint8_t, kMaxPasswordLength> blocks;
    if (digits.size() != kScrambledPasswordLength || !QovHexToBytes(digits, blocks))
        return std::nullopt;
    return std::string(QovStrTrim(FieldText(ApplyCipher(AsText(blocks), key, true))));
}

// Where the value starts when the text begins with the password's name and an equals sign. The parser joins quoted
// pieces into a name, so quotes may stand anywhere in it.
size_t PasswordValueStart(std::string_view text) {
    size_t at = 0;
    for (const char letter : ScriptParam(SP_LoginPassword).name) {
        if (at == npos || at == text.size() || AsciiUpper(text[at]) != AsciiUpper(letter))
            return npos;
        at = text.find_first_not_of('"', at + 1);
    }
    at = text.find_first_not_of(kBlanks, at);
    return at != npos && text[at] == '=' ? text.find_first_not_of(kBlanks, at + 1) : npos;
}

size_t ValueLength(std::string_view text) {
    bool quoted = false;
    const auto end = std::find_if(text.begin(), text.end(), [&](char c) {
        quoted ^= c == '"';
        return !quoted && kBlanks.find(c) != npos;
    });
    return static_cast<size_t>(end - text.begin());
}

}  // namespace

std::optional<std::string> PasswordScramble(std::string_view text, PasswordDirection direction, std::string_view key) {
    if (key.size() != kPasswordKeyLength)
        return std::nullopt;
    return direction == PasswordDirection::Scramble ? Scramble(std::string(text), key) : Unscramble(text, key);
}

std::string ScriptMaskPassword(std::string_view statement) {
    std::string masked;
    while (!statement.empty()) {
        const size_t value = PasswordValueStart(statement);
        const size_t kept = value == npos ? 1 : value;
        masked += statement.substr(0, kept);
        statement.remove_prefix(kept);
        if (value != npos) {
            masked += kMask;
            statement.remove_prefix(ValueLength(statement));
        }
    }
    return masked;
}

}  // namespace qov
