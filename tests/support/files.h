// Real files for tests: a folder that cleans up after itself, and where the built programs and the checkout are.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qov::test {

// Every file below a folder by its relative path, with its content. A folder is its path and a backslash.
using Tree = std::map<std::string, std::string>;

// Creates the folders on the way.
void WriteWholeFile(const std::string& path, std::string_view content);
std::optional<std::string> ReadWholeFile(const std::string& path);
bool Exists(const std::string& path);
Tree ReadTree(const std::string& folder);

// In the system's own unit, from 1601.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
void SetWriteTicks(const std::string& path, int64_t ticks);

// A path relative to build\, as in "bin\\qovhost.exe", or to the checkout, as in "docs\\scripts.md".
std::string BuildPath(std::string_view relative);
std::string CheckoutPath(std::string_view relative);

// A new, empty folder with a short path on drive C.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    // Without a final backslash.
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view relative) const { return path_ + '\\' + std::string(relative); }

    // Both return the full path.
    std::string Write(std::string_view relative, std::string_view content) const;
    std::string MakeFolder(std::string_view relative) const;

    std::optional<std::string> Read(std::string_view relative) const { return ReadWholeFile(*this / relative); }
    bool Has(std::string_view relative) const { return Exists(*this / relative); }
    Tree Contents() const { return ReadTree(path_); }

private:
    std::string path_;
};

}  // namespace qov::test
