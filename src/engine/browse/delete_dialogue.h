// Deleting one file or one folder tree for a pane, which is asked about whatever its rules do not cover.
#pragma once

#include <optional>
#include <string>

#include "engine/local/delete_walk.h"
#include "engine/session/service.h"
#include "engine/wire/browse_messages.h"

namespace qov {

class DeleteDialogue {
public:
    explicit DeleteDialogue(FTrans& session) : session_(session) {}

    // Gives up the one that is running.
    void Start(const std::string& path, DeleteFlags flags);

    // Takes a cancel at any time, and an answer when a question is open.
    void OnAnswer(DeleteFlags answer);

    bool IsRunning() const { return state_ != State::Idle; }
    bool CanGoOn() const { return state_ == State::AtFolder || state_ == State::AtFiles || state_ == State::AtTree; }

    // Deals with one file or folder.
    void Step();

private:
    enum class State {
        Idle,
        AtFolder,  // newly entered
        AtFiles,
        AtTree,  // the folder's files are done
        AskedAboutFolder,
        AskedAboutFile,
        ToldOfError  // about something that cannot be tried again
    };

    void OnFolder();
    void OnFiles();
    void OnTree();
    void OnFolderAnswer(DeleteFlags answer);
    void OnFileAnswer(DeleteFlags answer);

    void DeleteIfAllowed(DeleteFlags passed = {});
    void Delete();
    void AskAboutFile(QovResult result, DWORD error);
    void TellOfError(DWORD error, const std::string& path);
    void Announce();
    void Finish();
    void End(DeleteReplyKind kind);
    void FTBrowseReplyResult(const DeleteReply& reply) { session_.ToPeer().Send(reply); }
    void FTBrowseReplyDeleteItem(QovResult result, DWORD error);

    FTrans& session_;
    State state_ = State::Idle;
    QovResult asked_ = QovResult::Ok;  // about the current file
    DeleteFlags flags_;
    std::string topFolder_;
    std::optional<DeleteWalk> walk_;
    bool skipped_ = false;
};

}  // namespace qov
