// The form in which scripts hold login passwords. It keeps them from a casual glance only: whoever has the key reads
// them, so the scrambled form stays out of logs and windows too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qov {

inline constexpr size_t kMaxPasswordLength = 16;
inline constexpr size_t kScrambledPasswordLength = 32;
inline constexpr size_t kPasswordKeyLength = 8;

enum class PasswordDirection { Unscramble, Scramble };

// Turns a password into 32 hexadecimal digits, or those back into the password without blanks and tabs at its ends.
// Nothing when the password is too long, the digits are not 32, or the key is not 8 characters. The installation's
// key is ScriptPasswordKey() in script/runtime/password_key.h.
std::optional<std::string> PasswordScramble(std::string_view text, PasswordDirection direction, std::string_view key);

// The statement, whether it parses or not, with asterisks for the value of every LoginPassword.
std::string ScriptMaskPassword(std::string_view statement);

}  // namespace qov
