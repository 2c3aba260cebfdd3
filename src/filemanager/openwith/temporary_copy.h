// The place on this machine where a program works on a remote file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qov {

// Nothing is deleted but by Discard(): the copy may hold the user's only record of an edit.
class TemporaryCopy {
public:
    // Makes an empty folder for it, so that no other file is in the way. Nothing when that fails.
    static std::optional<TemporaryCopy> Prepare(std::string_view remoteFolder, std::string_view name);

    const std::string& Path() const { return path_; }
    const std::string& RemotePath() const { return remotePath_; }

    // Takes the file as it is now for the original. False when there is none.
    [[nodiscard]] bool MarkFetched();

    // False too for a file that is gone.
    bool IsEdited() const;

    void Discard() const;

private:
    struct Stamp {
        uint64_t writeTime;
        uint64_t size;

        bool operator==(const Stamp&) const = default;
    };

    TemporaryCopy(std::string path, std::string remotePath);
    std::optional<Stamp> CurrentStamp() const;

    std::string path_;
    std::string remotePath_;
    std::optional<Stamp> fetched_;
};

}  // namespace qov
