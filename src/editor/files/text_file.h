// Reading and replacing the editor's text files. Results are 0 or a system error.
#pragma once

#include <string>
#include <string_view>

#include "editor/document/text_line_reader.h"
#include "engine/files/file.h"

namespace qov {

class TextFile {
public:
    explicit TextFile(const std::string& path);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Why the file could not be opened, or why its lines ended early.
    DWORD Error() const { return error_; }
    TextLineReader& Lines() { return lines_; }

private:
    size_t Read(std::span<char> buffer);

    File file_;
    DWORD error_;
    TextLineReader lines_;
};

// The old file stays as it is until the new one is complete and on the disk.
[[nodiscard]] DWORD ReplaceTextFile(const std::string& path, std::string_view text);

}  // namespace qov
