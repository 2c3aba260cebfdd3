/*
 * Works out, without touching a disk, which files a transfer statement should leave on either
 * side, and writes the same statement as script text. For each path a first test asks whether the
 * pattern and the subfolder switch take it in, a second whether the file goes across, given what
 * stands at the other end. Every decision reads the trees as they were before, while changes go
 * into a copy, so the order of the paths does not matter.
 */
#include "soak/model.h"

#include <algorithm>
#include <string_view>

namespace qov::test {
namespace {

// In a Sync, a file dated 12 does not replace one dated 10, but one dated 13 does.
constexpr int64_t kTimeTolerance = 2;
constexpr std::string_view kTempExtension = ".TMP";
constexpr size_t kFewestTempDigits = 7;
constexpr size_t kMostTempDigits = 8;

bool Covers(const Statement& statement, const std::string& path) {
    return (statement.subfolders || path.find('\\') == path.npos) && (!statement.onlyText || path.ends_with(".txt"));
}

// What a receiver that broke off left beside its target: a clock in hexadecimal, and the mark of a file being written
// or, once its last byte is written, the date of a partial file.
bool IsLeftover(const std::string& path, const FileState& file) {
    constexpr DWORD kUnfinishedMark = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const std::string name = path.substr(path.rfind('\\') + 1);
    const bool marked = (file.protection & kUnfinishedMark) == kUnfinishedMark;
    if ((!marked && file.written != kPartialTime) || !name.ends_with(kTempExtension))
        return false;
    const size_t digits = name.size() - kTempExtension.size();
    // The first character that is no hexadecimal digit has to be the dot, right after 7 or 8
    // digits; lower case does not count.
    return digits >= kFewestTempDigits && digits <= kMostTempDigits &&
           name.find_first_not_of("0123456789ABCDEF") == digits;
}

bool Sends(const Statement& statement, const std::string& path, const FileState& file,
           const std::optional<FileState>& existing) {
    if (IsLeftover(path, file))
        return false;
    if ((file.protection & FILE_ATTRIBUTE_HIDDEN) && !statement.hidden && statement.verb != Verb::Clone)
        return false;
    if (!existing)
        return !statement.updateOnly;
    if (statement.verb == Verb::Sync && file.written <= existing->written + kTimeTolerance)
        return false;
    // The start of a broken transfer is replaced even without the overwrite switch, so this has to
    // come before the check of that switch.
    if (existing->written == kPartialTime)
        return true;
    return statement.overwrite && (!existing->protection || statement.overwriteProtected);
}

bool HoldsFiles(const Snapshot& tree, const std::string& folder) {
    // Paths are sorted, so the first one not below the folder's name lies inside it if any does.
    // The closing backslash keeps a folder sub from matching files in sub2.
    const auto next = tree.files.lower_bound(folder);
    return next != tree.files.end() && next->first.starts_with(folder);
}

}  // namespace

std::string Statement::Text(const std::string& sourceTop, const std::string& targetTop) const {
    constexpr const char* kVerbs[] = {"COPY", "MOVE", "SYNC", "CLONE"};
    const std::string pattern = onlyText ? "*.txt" : "*.*";
    // The pattern is joined on directly, so both tops must end in a backslash.
    std::string text = kVerbs[static_cast<int>(verb)] + (' ' + sourceTop + pattern) + (' ' + targetTop + pattern);
    for (const auto& [on, words] : {std::pair(fromHost, " /Copy=H_G"),
                                    {subfolders, " /S"},
                                    {hidden, " /H"},
                                    {updateOnly, " /U"},
                                    {oneWay, " /OneWay"},
                                    {overwrite, " /OverwriteExisting"},
                                    {overwriteProtected, " /OverwriteReadOnly /OverwriteHidden"}}) {
        text += on ? words : "";
    }
    return text + otherSwitches;
}

Trees Predict(const Statement& statement, const Trees& before) {
    Trees after{{before.source.files}, {before.target.files}};
    for (const auto& [path, file] : before.source.files) {
        if (!Covers(statement, path) || !Sends(statement, path, file, before.target.Find(path)))
            continue;
        after.target.files[path] = file;
        if (statement.verb == Verb::Move)
            after.source.files.erase(path);
    }
    for (const auto& [path, file] : before.target.files) {
        if (!Covers(statement, path))
            continue;
        // No pair of files goes both ways: each would have to be newer than the other by more than
        // the tolerance.
        if (statement.IsTwoWay() && Sends(statement, path, file, before.source.Find(path)))
            after.source.files[path] = file;
        if (statement.verb == Verb::Clone && !before.source.files.contains(path))
            after.target.files.erase(path);
    }
    for (const std::string& folder : before.source.folders) {
        // Just the folders without a file at any depth are listed; the others show by their files.
        if (statement.subfolders && !HoldsFiles(before.source, folder))
            after.target.folders.insert(folder);
    }
    return after;
}

}  // namespace qov::test
