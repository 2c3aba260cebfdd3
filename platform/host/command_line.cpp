#include "command_line.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace qovhost {
namespace {

constexpr int kUsualPort = 7700;

bool IsOption(std::string_view word) {
    return word.starts_with("--");
}

// Under Wine, a path that a Unix shell handed over. Elsewhere, and for any other path, nothing.
std::optional<std::string> FromUnixPath(const std::string& path) {
    using Converter = WCHAR* (*)(const char*);
    static const auto convert = reinterpret_cast<Converter>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (!path.starts_with('/') || !convert)
        return std::nullopt;
    const std::unique_ptr<WCHAR, void (*)(WCHAR*)> wide(convert(path.c_str()),
                                                        [](WCHAR* text) { HeapFree(GetProcessHeap(), 0, text); });
    char converted[MAX_PATH];
    if (!wide || !WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, converted, sizeof converted, nullptr, nullptr))
        return std::nullopt;
    return converted;
}

}  // namespace

std::optional<std::string> Arguments::Option(std::string_view name) {
    const auto found = std::ranges::find(words_, name);
    if (found == words_.end())
        return std::nullopt;
    if (found + 1 == words_.end() || IsOption(found[1]))
        throw Mistake(*found + " needs a value");
    std::string value = found[1];
    words_.erase(found, found + 2);
    return value;
}

bool Arguments::Flag(std::string_view name) {
    return std::erase(words_, name) > 0;
}

std::optional<std::string> Arguments::Operand() {
    if (words_.empty() || IsOption(words_.front()))
        return std::nullopt;
    std::string word = words_.front();
    words_.erase(words_.begin());
    return word;
}

std::string Arguments::RequiredOperand(std::string_view what) {
    if (auto word = Operand())
        return *word;
    Finish();
    throw Mistake(std::string(what) + " is missing");
}

void Arguments::Finish() const {
    if (!words_.empty())
        throw Mistake((IsOption(words_.front()) ? "unexpected option " : "unexpected argument ") + words_.front());
}

std::optional<PxrAddress> ParseEndpoint(const std::string& text) {
    const std::string port =
        text.find(':') == text.npos ? ':' + std::to_string(PxrProfileInt("Host", "Port", kUsualPort)) : "";
    PxrAddress address;
    return PxrAddressFromEndpoint((text + port).c_str(), &address) ? std::optional(address) : std::nullopt;
}

PxrAddress RequireEndpoint(const std::string& text) {
    if (const auto address = ParseEndpoint(text))
        return *address;
    throw Mistake('"' + text + "\" is not an address like 127.0.0.1:7700");
}

std::string EndpointText(const PxrAddress& address) {
    char text[PXR_ENDPOINT_TEXT_SIZE];
    PxrAddressToEndpoint(&address, text);
    return text;
}

std::string AddressText(const PxrAddress& address) {
    char text[PXR_ADDRESS_TEXT_SIZE];
    PxrAddressToText(&address, text);
    return text;
}

std::string CodeText(uint32_t code) {
    char text[sizeof "0xffffffff"];
    std::snprintf(text, sizeof text, "0x%x", code);
    return text;
}

std::string FullPath(const std::string& given) {
    // The root of the current drive, to Windows; but the drive that Wine maps to that Unix folder is meant.
    const std::string path = FromUnixPath(given).value_or(given);
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        throw Mistake('"' + given + "\" is not a usable path");
    return full;
}

void Store(std::span<char> field, std::string_view text) {
    if (text.size() >= field.size())
        throw Mistake('"' + std::string(text) + "\" is longer than " + std::to_string(field.size() - 1) +
                      " characters");
    std::fill(std::ranges::copy(text, field.begin()).out, field.end(), '\0');
}

void PrintLine(std::string line) {
    std::ranges::replace_if(
        line, [](unsigned char c) { return c < ' ' || c == '\x7F'; }, ' ');
    line += '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace qovhost
