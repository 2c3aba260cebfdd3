// Tidying the PEM text of a public key, which people paste from anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qov {

// Occurrences do not overlap and are found from left to right.
size_t RSACryptoCountSubstr(std::string_view text, std::string_view pattern);
std::string RSACryptoReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

// Without Windows line ends, blank lines and what surrounds the markers.
std::string RSACryptoNormalizePem(std::string_view text);

// What lies between the markers, without white space; nothing when a marker is missing.
std::optional<std::string> RSACryptoPemBody(std::string_view text);

// With the line ends that an edit control needs.
std::string RSACryptoKeyDisplayText(std::string_view text);

}  // namespace qov
