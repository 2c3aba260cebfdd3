#include "filemanager/openwith/verbs.h"

#include <algorithm>
#include <utility>

#include "common/basics/strings.h"
#include "engine/util/text.h"
#include "filemanager/openwith/classes.h"

namespace qov {
namespace {

using Kind = OpenWithVerb::Kind;

constexpr std::string_view kUnwantedVerbs[] = {"explorer", "printto", "find", "openas", "properties", "runas"};

std::string_view WithoutMnemonic(std::string_view text) {
    return text.substr(text.starts_with('&') ? 1 : 0);
}

bool SameVerb(std::string_view a, std::string_view b) {
    return QovStrCmpI(WithoutMnemonic(a), WithoutMnemonic(b)) == 0;
}

void OpenWithAddVerb(std::vector<OpenWithVerb>& verbs, OpenWithVerb verb) {
    const auto isSame = [&](std::string_view other) { return SameVerb(verb.text, other); };
    // A text that names a library is a reference to one of its resources.
    if (verbs.size() == kMaxVerbs || QovStrUpr(verb.text).find(".DLL") != std::string::npos ||
        std::ranges::any_of(kUnwantedVerbs, isSame) || std::ranges::any_of(verbs, isSame, &OpenWithVerb::text))
        return;

    if (verb.kind == Kind::Other && isSame("open"))
        verb.kind = Kind::Open;
    const size_t first = verb.text.size() - WithoutMnemonic(verb.text).size();
    verb.text.replace(first, 1, QovStrUpr(verb.text.substr(first, 1)));
    verbs.push_back(std::move(verb));
}

void OpenWithScanVerbs(std::vector<OpenWithVerb>& verbs, const std::string& shellKey) {
    for (const std::string& name : ClassSubkeys(shellKey)) {
        const std::string key = shellKey + '\\' + name;
        const std::string text = ClassValue(key).value_or("");
        if (std::string command = ClassValue(key + "\\command").value_or(""); !command.empty())
            OpenWithAddVerb(verbs, {Kind::Other, text.empty() ? name : text, std::move(command)});
    }
}

// The keys that describe a type, the most specific first.
std::vector<std::string> KeysOfType(const std::string& dottedExtension) {
    const std::string associations = "SystemFileAssociations\\";
    std::vector<std::string> keys;
    if (const std::string fileClass = ClassValue(dottedExtension).value_or(""); !fileClass.empty())
        keys.push_back(fileClass);
    if (const std::string perceived = ClassValue(dottedExtension, "PerceivedType").value_or(""); !perceived.empty())
        keys.push_back(associations + perceived);
    keys.push_back(associations + dottedExtension);
    return keys;
}

}  // namespace

std::vector<OpenWithVerb> OpenWithGetVerbs(std::string_view extension) {
    const std::vector<std::string> keys = KeysOfType('.' + std::string(extension));
    std::vector<OpenWithVerb> verbs;
    for (const std::string& key : keys)
        OpenWithScanVerbs(verbs, key + "\\shell");
    for (const std::string& key : keys) {
        for (const std::string& program : ClassSubkeys(key + "\\OpenWithList"))
            OpenWithAddVerb(verbs, {Kind::ListedProgram, program, program});
    }
    return verbs;
}

}  // namespace qov
