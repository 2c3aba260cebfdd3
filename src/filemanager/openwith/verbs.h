// What this machine's file associations offer to do with a type of file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qov {

inline constexpr size_t kMaxVerbs = 50;

struct OpenWithVerb {
    enum class Kind { Open, Other, ListedProgram };

    Kind kind;
    std::string text;     // for a menu
    std::string command;  // as registered
};

// The shell's verbs, then the programs that the type lists for Open With.
std::vector<OpenWithVerb> OpenWithGetVerbs(std::string_view extension);

}  // namespace qov
