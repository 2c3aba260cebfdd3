// A sub-command's arguments, and the two ways in which it gives up.
#pragma once

#include <rurov.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qovhost {

// main() prints either as one line on standard error. A mistake in the command line exits with 2, a failure with 1.
struct Mistake : std::runtime_error {
    using runtime_error::runtime_error;
};

struct Failure : std::runtime_error {
    using runtime_error::runtime_error;
};

// Take the options first, then the operands, then call Finish().
class Arguments {
public:
    explicit Arguments(std::span<char*> words) : words_(words.begin(), words.end()) {}

    // "--name VALUE" and "--name".
    std::optional<std::string> Option(std::string_view name);
    bool Flag(std::string_view name);

    std::optional<std::string> Operand();
    std::string RequiredOperand(std::string_view what);

    // Whatever is left is a mistake.
    void Finish() const;

private:
    std::vector<std::string> words_;
};

// "IP:PORT", or "IP" for the usual port: 7700, unless Port in section [Host] of the profile says otherwise.
std::optional<PxrAddress> ParseEndpoint(const std::string& text);
PxrAddress RequireEndpoint(const std::string& text);

// An address as people write it, and as the module takes it.
std::string EndpointText(const PxrAddress& address);
std::string AddressText(const PxrAddress& address);

// A result code or a set of bits, as in "0x500e".
std::string CodeText(uint32_t code);

// A path as the user gave it, which under Wine may be a Unix path, as a full Windows path.
std::string FullPath(const std::string& path);

// Stores the text in a fixed field. One that does not fit is a mistake.
void Store(std::span<char> field, std::string_view text);

// One whole line on standard output, from any thread. Control characters, which a peer may have sent, become blanks.
void PrintLine(std::string line);

}  // namespace qovhost
