#include "engine/job/admission.h"

#include <algorithm>

#include "engine/files/name_rules.h"
#include "engine/files/search.h"
#include "engine/job/file_system_path.h"
#include "engine/job/rights.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

// What the script's request fixes for all its files, whatever the Host says.
constexpr JobFlags kJobWideFlags = {JobFlag::TestExistence, JobFlag::UpdateOnly, JobFlag::CompareTimes,
                                    JobFlag::CrashRecovery};

// What the Host may only ask for when the script did. Without delta, this side describes none of its old files.
constexpr JobFlags kGrantedFlags = {JobFlag::Delta};

// Whether the text is plain names, each ended by a backslash.
bool IsPlainFolderPath(std::string_view folders) {
    while (!folders.empty()) {
        const size_t end = QovStrChr(folders, '\\');
        if (end == folders.npos || !IsPlainName(folders.substr(0, end)))
            return false;
        folders.remove_prefix(end + 1);
    }
    return true;
}

// A test for existence asks about a folder by its final backslash.
bool NamesFolder(const FileBeginMsg& header, ItemKind kind) {
    return kind == ItemKind::Folder ||
           (header.flags.has(JobFlag::TestExistence) && QovPathSplitFile(header.name).file.empty());
}

Admission AdmitAt(FileBeginMsg header, ItemKind kind, const std::optional<std::string>& path) {
    if (!path || path->size() >= kPathSize)
        return Refuse(std::move(header), {QovResult::OpenWriteError, ERROR_FILENAME_EXCED_RANGE});
    Trace("\r\nbefore subst : %s\r\nafter subst : %s", header.name.c_str(), path->c_str());
    header.name = *path;

    // A device would swallow the file, and a final dot would overwrite its neighbour.
    if (!NamesFolder(header, kind) && !IsPlainName(QovPathSplitFile(header.name).file))
        return Refuse(std::move(header), {QovResult::OpenWriteError, ERROR_INVALID_NAME});
    return {{}, std::move(header)};
}

}  // namespace

Admission Refuse(FileBeginMsg header, JobOutcome refusal) {
    // The name is only logged from here on.
    header.name.resize(std::min(header.name.size(), kNameFieldSize));
    return {refusal, std::move(header)};
}

Admission AdmitByRights(const FTHelloBody& granted, FileBeginMsg header, ItemKind kind) {
    if (kind == ItemKind::Folder)
        header.flags = {};
    if (const QovResult missing = CheckTargetRights(granted, header.flags, header.name); missing != QovResult::Ok)
        return Refuse(std::move(header), {missing});

    const bool bySpecialRight = !granted.rights.has(Right::Write) && !header.flags.has(JobFlag::TestExistence);
    if (bySpecialRight && !IsPlainFolderPath(QovPathSplitFile(header.name).folder))
        return Refuse(std::move(header), {QovResult::NoWriteRight});

    const std::optional<std::string> path = QovExpandEnv(header.name);
    if (path && !IsFileSystemPath(*path))
        return Refuse(std::move(header), {QovResult::OpenWriteError, ERROR_INVALID_NAME});
    return AdmitAt(std::move(header), kind, path);
}

Download::Download(const JobStartMsg& request, UserContext context)
    : flags_(request.flags),
      overwrites_(request.flags & kOverwriteAll),
      folder_(QovPathSplitFile(request.target).folder),
      file_(QovPathSplitFile(request.target).file),
      names_(QovPathSplitFile(request.source).file, file_),
      context_(context) {
    if (flags_.has(JobFlag::Purge))
        flags_ |= JobFlag::TestExistence;
}

Admission Download::Admit(FileBeginMsg header, ItemKind kind) {
    header.flags = FlagsThatHold(header.flags);
    const bool writesInPurge = kind == ItemKind::Folder && flags_.has(JobFlag::TestExistence);
    if (writesInPurge || !header.name.starts_with(folder_))
        return Refuse(std::move(header), {QovResult::NoWriteRight});

    const std::string below = header.name.substr(folder_.size());
    const auto [folders, file] = QovPathSplitFile(below);
    if (!WasAskedFor(folders, file, NamesFolder(header, kind) ? ItemKind::Folder : ItemKind::File))
        return Refuse(std::move(header), {QovResult::NoWriteRight});

    // Only the script's own words are expanded.
    const std::optional<std::string> top = QovExpandEnv(folder_);
    const std::optional<std::string> name = file == file_ ? QovExpandEnv(file) : std::string(file);
    Admission admission = AdmitAt(std::move(header), kind,
                                  top && name ? std::optional(*top + std::string(folders) + *name) : std::nullopt);
    admission.confined = true;
    admission.behindLink = !admission.refusal.Failed() && HasLink(*top, folders);
    return admission;
}

bool Download::WasAskedFor(std::string_view folders, std::string_view file, ItemKind kind) const {
    if (!IsPlainFolderPath(folders) || (!folders.empty() && !flags_.has(JobFlag::Subfolders)))
        return false;
    return kind == ItemKind::Folder ? file.empty() : IsPlainName(file) && names_.CouldGive(file);
}

JobFlags Download::FlagsThatHold(JobFlags claimed) const {
    const JobFlags flags = claimed.without(kJobWideFlags | kOverwriteAll | kGrantedFlags);
    return flags | (flags_ & kJobWideFlags) | (claimed & overwrites_) | (claimed & flags_ & kGrantedFlags);
}

bool Download::HasLink(const std::string& top, std::string_view folders) {
    if (folders == linkFree_)
        return false;
    for (size_t end = 0; end < folders.size();) {
        end += QovStrChr(folders.substr(end), '\\') + 1;
        if (LeadsElsewhere(top + std::string(folders.substr(0, end)), context_))
            return true;
    }
    linkFree_ = folders;
    return false;
}

}  // namespace qov
