#include "engine/browse/delete_dialogue.h"

#include <utility>

#include "engine/files/name_rules.h"
#include "engine/files/names.h"
#include "engine/job/file_system_path.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr DeleteFlags kAnswers = {DeleteFlag::NewRules, DeleteFlag::Skip, DeleteFlag::Delete, DeleteFlag::Retry};

// The rules that let a file go without a question, in the order in which they are applied.
constexpr std::pair<QovResult, DeleteFlag> kChecks[] = {{QovResult::FileExists, DeleteFlag::Files},
                                                        {QovResult::ReadOnlyFile, DeleteFlag::ReadOnlyFiles},
                                                        {QovResult::HiddenFile, DeleteFlag::HiddenFiles},
                                                        {QovResult::SystemFile, DeleteFlag::SystemFiles}};

// The checks that a file had passed when it was asked about. A failure came after all of them.
DeleteFlags PassedBefore(QovResult question) {
    DeleteFlags passed;
    for (const auto& [result, rule] : kChecks) {
        if (result == question)
            break;
        passed |= rule;
    }
    return passed;
}

}  // namespace

void DeleteDialogue::Start(const std::string& path, DeleteFlags flags) {
    const bool tree = flags.has(DeleteFlag::Folder);
    flags_ = flags;
    skipped_ = false;
    walk_.reset();

    // A listing shows a question mark for a character that the code page lacks. As a pattern it would hit other files.
    if (QovPathSplitFile(path).file.find('?') != path.npos)
        return TellOfError(ERROR_INVALID_NAME, path.substr(0, kPathSize));
    if (path.size() >= kPathSize)
        return TellOfError(ERROR_FILENAME_EXCED_RANGE, path.substr(0, kPathSize));
    if (!IsFileSystemPath(path))
        return TellOfError(ERROR_INVALID_NAME, path);

    walk_.emplace(path, tree, session_.Granted().userContext, session_.Peer());
    topFolder_ = walk_->Folder();
    if (tree)
        Announce();
    else
        state_ = State::AtFiles;
}

void DeleteDialogue::OnAnswer(DeleteFlags answer) {
    if (answer.has(DeleteFlag::Cancel))
        return End(DeleteReplyKind::Cancelled);
    if (!answer.hasAny(kAnswers) || !IsRunning() || CanGoOn())
        return;

    if (answer.has(DeleteFlag::NewRules))
        flags_ = flags_.without(kDeleteRules) | (answer & kDeleteRules);
    if (state_ == State::AskedAboutFolder)
        OnFolderAnswer(answer);
    else if (state_ == State::AskedAboutFile)
        OnFileAnswer(answer);
    else
        state_ = State::AtTree;
}

void DeleteDialogue::OnFolderAnswer(DeleteFlags answer) {
    if (answer.has(DeleteFlag::Skip)) {
        skipped_ = true;
        walk_->SkipFolder();
        state_ = State::AtTree;
    } else {
        const bool agreed = answer.has(DeleteFlag::Delete) && !answer.has(DeleteFlag::NewRules);
        state_ = agreed ? State::AtFiles : State::AtFolder;
    }
}

void DeleteDialogue::OnFileAnswer(DeleteFlags answer) {
    state_ = State::AtFiles;
    if (answer.has(DeleteFlag::Skip))
        skipped_ = true;
    else if (answer.hasAny({DeleteFlag::Delete, DeleteFlag::Retry}))
        Delete();
    else
        DeleteIfAllowed(PassedBefore(asked_));  // New rules, for what the file has not passed yet.
}

void DeleteDialogue::Step() {
    if (state_ == State::AtFolder)
        OnFolder();
    else if (state_ == State::AtFiles)
        OnFiles();
    else
        OnTree();
}

void DeleteDialogue::OnFolder() {
    if (flags_.has(DeleteFlag::FullFolders) || walk_->FolderIsEmpty()) {
        state_ = State::AtFiles;
        return;
    }
    state_ = State::AskedAboutFolder;
    FTBrowseReplyResult(
        {.kind = DeleteReplyKind::Question, .result = QovResult::FolderNotEmpty, .path = walk_->Folder()});
}

void DeleteDialogue::OnFiles() {
    const DWORD error = walk_->NextFile();
    if (error == ERROR_SUCCESS)
        DeleteIfAllowed();
    else if (error == ERROR_NO_MORE_FILES)
        state_ = State::AtTree;
    else
        TellOfError(error, walk_->Folder());
}

void DeleteDialogue::OnTree() {
    const DWORD error = walk_ && flags_.has(DeleteFlag::Folder) ? walk_->QovDeleteTree() : ERROR_NO_MORE_FILES;
    if (error == ERROR_SUCCESS)
        Announce();
    else if (error == ERROR_NO_MORE_FILES)
        Finish();
    else
        TellOfError(error, walk_->Folder());
}

void DeleteDialogue::DeleteIfAllowed(DeleteFlags passed) {
    if (const QovResult objection = walk_->Objection(flags_ | passed); objection != QovResult::Ok)
        AskAboutFile(objection, ERROR_SUCCESS);
    else
        Delete();
}

void DeleteDialogue::Delete() {
    if (const DWORD error = walk_->DeleteCurrentFile())
        AskAboutFile(QovResult::IoError, error);
}

void DeleteDialogue::AskAboutFile(QovResult result, DWORD error) {
    state_ = State::AskedAboutFile;
    asked_ = result;
    if (session_.PeerHello().features.has(Feature::FileDetails))
        FTBrowseReplyDeleteItem(result, error);
    else
        FTBrowseReplyResult({DeleteReplyKind::Question, result, error, walk_->CurrentPath()});
}

void DeleteDialogue::FTBrowseReplyDeleteItem(QovResult result, DWORD error) {
    const KJFileEntry& file = walk_->CurrentFile();
    session_.ToPeer().Send(DeleteItemReply{.result = result,
                                           .systemError = error,
                                           .file = {file.dates, file.attributes, file.size},
                                           .path = walk_->CurrentPath()});
}

void DeleteDialogue::TellOfError(DWORD error, const std::string& path) {
    state_ = State::ToldOfError;
    skipped_ = true;
    FTBrowseReplyResult({DeleteReplyKind::Question, QovResult::IoError, error, path});
}

void DeleteDialogue::Announce() {
    state_ = State::AtFolder;
    FTBrowseReplyResult({.kind = DeleteReplyKind::Working, .path = walk_->Folder() + walk_->Pattern()});
}

// After a plain "finished" the pane drops the item's row, so a folder that would not go counts as skipped.
void DeleteDialogue::Finish() {
    KJFileEntry folder;
    const bool folderStays =
        !skipped_ && flags_.has(DeleteFlag::Folder) &&
        !IsNotFound(KJFileLookUp(std::string(WithoutBackslash(topFolder_)), folder, session_.Granted().userContext));
    End(skipped_ || folderStays ? DeleteReplyKind::FinishedWithSkips : DeleteReplyKind::Finished);
}

void DeleteDialogue::End(DeleteReplyKind kind) {
    state_ = State::Idle;
    walk_.reset();
    FTBrowseReplyResult({.kind = kind});
}

}  // namespace qov
