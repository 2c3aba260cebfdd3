#include "securityserver/crypto/pem_text.h"

namespace qov {
namespace {

constexpr std::string_view kBeginMarker = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kEndMarker = "-----END PUBLIC KEY-----";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

}  // namespace

size_t RSACryptoCountSubstr(std::string_view text, std::string_view pattern) {
    if (pattern.empty())
        return 0;
    size_t count = 0;
    for (size_t at = text.find(pattern); at != text.npos; at = text.find(pattern, at + pattern.size()))
        ++count;
    return count;
}

std::string RSACryptoReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    std::string result;
    for (size_t left = RSACryptoCountSubstr(text, pattern); left > 0; --left) {
        const size_t at = text.find(pattern);
        result.append(text.substr(0, at)).append(replacement);
        text.remove_prefix(at + pattern.size());
    }
    return result.append(text);
}

std::string RSACryptoNormalizePem(std::string_view text) {
    std::string pem = RSACryptoReplaceAll(text, "\r\n", "\n");
    while (pem.find("\n\n") != pem.npos)
        pem = RSACryptoReplaceAll(pem, "\n\n", "\n");
    if (const size_t begin = pem.find(kBeginMarker); begin != pem.npos)
        pem.erase(0, begin);
    if (const size_t end = pem.find(kEndMarker); end != pem.npos)
        pem.erase(end + kEndMarker.size()).push_back('\n');
    return pem;
}

std::optional<std::string> RSACryptoPemBody(std::string_view text) {
    const size_t begin = text.find(kBeginMarker);
    if (begin == text.npos)
        return {};
    text.remove_prefix(begin + kBeginMarker.size());
    const size_t end = text.find(kEndMarker);
    if (end == text.npos)
        return {};

    std::string body(text.substr(0, end));
    std::erase_if(body, [](char c) { return kWhiteSpace.find(c) != kWhiteSpace.npos; });
    return body;
}

std::string RSACryptoKeyDisplayText(std::string_view text) {
    return RSACryptoReplaceAll(RSACryptoReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

}  // namespace qov
