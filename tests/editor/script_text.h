// Scripts for tests, from and to plain text.
#pragma once

#include <string>
#include <vector>

#include "editor/document/script_file.h"

namespace qov::test {

using Lines = std::vector<std::string>;

// Hands out the text in pieces as large as the buffer and removes them from its own copy: "abcde"
// with room for 2 gives 2, 2 and 1 characters, then 0 for the end.
inline TextLineReader ReaderOf(std::string text) {
    return {[text = std::move(text)](std::span<char> buffer) mutable {
        const size_t count = text.copy(buffer.data(), buffer.size());
        text.erase(0, count);
        return count;
    }};
}

// The last line gets its line break too; no lines give an empty text.
inline std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline LoadedScript LoadText(std::string text) {
    TextLineReader reader = ReaderOf(std::move(text));
    return ParseScriptFile("test.kjs", reader);
}

inline Lines ChildTexts(const EditorStep& step) {
    Lines texts;
    for (const EditorStep& child : step.children)
        texts.push_back(child.text);
    return texts;
}

}  // namespace qov::test
