// The table of the files that the jobs of this process are working on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qov {

enum class FileUse { Reading, Writing, Temporary };

// A job's entry in the table, which is removed when this goes.
class OpenFileClaim {
public:
    OpenFileClaim() = default;
    OpenFileClaim(OpenFileClaim&& other) noexcept;
    OpenFileClaim& operator=(OpenFileClaim&& other) noexcept;
    ~OpenFileClaim() { FTOpenFileRemove(); }

    // Empty when the file is in the table already, or the table is full.
    [[nodiscard]] static OpenFileClaim FTOpenFileAdd(std::string_view path, FileUse use);
    void FTOpenFileRemove();

    explicit operator bool() const { return !key_.empty(); }

    // For a claim that was refused: what the other job does with the file.
    std::optional<FileUse> Rival() const { return rival_; }

private:
    std::string key_;
    std::optional<FileUse> rival_;
};

}  // namespace qov
